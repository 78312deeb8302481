/*
 * Converts text between UTF-16 units and UTF-8, putting U+FFFD where input cannot be converted
 * instead of reporting an error. ToUtf8 joins surrogate pairs into code points and writes them
 * through AppendCodePointAsUtf8; FromUtf8 takes a length from the lead byte, checks the decoded
 * value and writes units through AppendAsUnits. The functions share no state, so calls need no
 * order.
 */
#include "sandbox/host/text.hpp"

#include <cstdint>

namespace sandbox {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Splits a code point above 0xFFFF into a pair: 0x1F600 less 0x10000 is 0xF600, whose top bits
// 0x3D give 0xD83D and low ten bits 0x200 give 0xDE00.
void AppendAsUnits(FWideString& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<FStringUnit>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<FStringUnit>(0xD800 + (code >> 10));
  out += static_cast<FStringUnit>(0xDC00 + (code & 0x3FF));
}

// The sequence length a lead byte announces, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void AppendCodePointAsUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string ToUtf8(std::basic_string_view<FStringUnit> units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(units[i]);
    // A high surrogate at the very end, or before anything but a low one, falls through to the
    // replacement.
    if (IsHighSurrogate(unit) && i + 1 < units.size() &&
        IsLowSurrogate(static_cast<char16_t>(units[i + 1]))) {
      const char32_t low = static_cast<char16_t>(units[++i]);
      AppendCodePointAsUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      AppendCodePointAsUtf8(out, IsSurrogate(unit) ? kReplacement : unit);
    }
  }
  return out;
}

void AppendUnitAsUtf8(std::string& out, char16_t unit) { AppendCodePointAsUtf8(out, unit); }

FWideString FromUtf8(std::string_view bytes, bool keep_lone_surrogates) {
  FWideString out;
  // An upper bound: no sequence yields more units than it has bytes.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = SequenceLength(lead);
    if (length == 1) {
      out += static_cast<FStringUnit>(lead);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the input is caught here, so the loop below cannot read
    // past it.
    if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) {
      out += static_cast<FStringUnit>(kReplacement);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t code = lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if (!IsUtf8Continuation(static_cast<char>(next))) {
        valid = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80, which decodes to 0.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (!valid || code < smallest || code > 0x10FFFF ||
        (IsSurrogate(code) && !keep_lone_surrogates)) {
      out += static_cast<FStringUnit>(kReplacement);
      // Only the lead byte is skipped, so a valid character right after a broken one is still
      // read. A refused ED A0 80 therefore gives three U+FFFD.
      ++i;
      continue;
    }
    AppendAsUnits(out, code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace sandbox
