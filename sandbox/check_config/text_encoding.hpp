#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/shown_text.hpp"
#include "config/read_config.hpp"

// The encodings an owner's editor may have saved a file in, told apart and read as UTF-8.
namespace sandbox::check_config {

using cradlebond::Utf8SequenceLength;

// The offset of the first byte that does not belong to well-formed UTF-8; npos when none.
std::size_t FirstNonUtf8(std::string_view text);

// A byte-order mark of UTF-16, or the zero byte beside every ASCII character: the plugin's
// reader tells its refusal so.
using cradlebond::LooksLikeUtf16;

// The text of a UTF-16 file (either byte order, a byte-order mark dropped), in UTF-8.
std::string Utf16ToUtf8(std::string_view bytes);

// Well-formed UTF-8 kept, every other byte read as Windows-1252 (Latin-1 from 0xA0 on), as
// editors that save "ANSI" write it.
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace sandbox::check_config
