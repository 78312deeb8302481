#pragma once

#include <string>
#include <string_view>

namespace cradlebond {

// The error record of a start that the configuration file ends: the file's path and the
// reader's text `what`. The reader quotes the file, so a huge bad file would make a huge
// record; the text is cut to a few kilobytes, its start kept and the cut marked.
std::string ConfigFailureRecord(const std::string& path, std::string_view what);

}  // namespace cradlebond
