/*
 * Tells whether bytes are well-formed UTF-8 and turns UTF-16 or Windows-1252 bytes into it. The
 * functions share no state and report no failure: what cannot be decoded becomes a replacement
 * character or a Latin-1 one, and only an odd last byte of UTF-16 is dropped.
 */
#include "sandbox/check_config/text_encoding.hpp"

#include <array>
#include <cstdint>

#include "sandbox/host/text.hpp"

namespace sandbox::check_config {
namespace {

// Windows-1252's characters for 0x80 to 0x9F; 0 where it has none (read as the C1 control).
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::size_t FirstNonUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      return at;
    }
    at += length;
  }
  return std::string::npos;
}

std::string Utf16ToUtf8(std::string_view bytes) {
  // Without a mark, a leading zero byte decides: 00 41 is "A" with the high byte first, 41 00 the
  // other order.
  const bool big_endian = bytes.rfind("\xFE\xFF", 0) == 0 ||
                          (bytes.rfind("\xFF\xFE", 0) != 0 && !bytes.empty() && bytes[0] == '\0');
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  };
  std::string out;
  // Read in the order just chosen, either mark gives 0xFEFF.
  std::size_t at = bytes.size() >= 2 && (unit(0) == 0xFEFF) ? 2 : 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const char16_t high = unit(at);
    const bool pair = high >= 0xD800 && high <= 0xDBFF && at + 3 < bytes.size() &&
                      unit(at + 2) >= 0xDC00 && unit(at + 2) <= 0xDFFF;
    if (pair) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      AppendCodePointAsUtf8(out, 0x10000 + ((high - 0xD800U) << 10) + (unit(at + 2) - 0xDC00U));
      at += 2;
    } else {
      // A lone surrogate stands for a character that is lost.
      AppendCodePointAsUtf8(out, high >= 0xD800 && high <= 0xDFFF ? 0xFFFD : high);
    }
  }
  return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Bytes that happen to form UTF-8 stay as they are: C3 A9 remains one character.
    const std::size_t length = Utf8SequenceLength(bytes, at);
    if (length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    // The index relies on ASCII having been taken above as sequences of one byte, so `byte` is at
    // least 0x80. 0x93 becomes U+201C; 0x81, a 0 in the table, stays U+0081.
    const char16_t high = byte < 0xA0 ? kWindows1252High[byte - 0x80] : 0;
    AppendCodePointAsUtf8(out, high != 0 ? high : byte);
  }
  return out;
}

}  // namespace sandbox::check_config
