#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/fstring.hpp"

namespace cradlebond {

// A setting's text as the file gave it: the game's UTF-16 units back in UTF-8, an unpaired
// surrogate as U+FFFD.
std::string Utf8Of(const FString& text);
// The same of `length` units.
std::string Utf8Of(const FStringUnit* units, std::int32_t length);

// A setting's text as a record quotes it: in double quotes, each character that does not show
// written as its JSON escape (WithUnseenEscaped), so that the record holds no control character
// and the owner can find the text in the file; a long text is cut and the cut marked.
std::string QuotedSettingText(const FString& text);
// The same of a text in UTF-8, such as a key of the file.
std::string QuotedText(std::string_view utf8);

// The admin group in force, quoted so: the file's, or "Admins" when it names none.
std::string QuotedAdminGroup(const std::optional<FString>& admin_group);

}  // namespace cradlebond
