/*
 * Turns outside text into something a record or a terminal can show, one UTF-8 sequence at a time.
 * ShownText asks Utf8SequenceLength what starts at each position, and only a nonzero length goes
 * on to DecodedUtf8, which checks nothing itself; a zero turns one byte into an escape, and the
 * scan goes on at the next. QuotedInRecord cuts first and escapes after, so its cut never lands
 * inside an escape.
 */
#include "common/shown_text.hpp"

#include <array>
#include <string>

#include "host/text_units.hpp"

namespace cradlebond {
namespace {

struct LeadByte {
  std::size_t length;
  unsigned low;  // the range of the byte after it
  unsigned high;
};

// Which sequences a first byte starts. Length 0: the byte starts none.
LeadByte Lead(unsigned char byte) {
  // C0 and C1 could only begin overlong forms of ASCII, so they fall through to length 0.
  if (byte >= 0xC2 && byte <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    // After E0 a byte below A0 would be an overlong form; after ED one above 9F would make a
    // surrogate (ED A0 80 would be U+D800).
    return {3, byte == 0xE0 ? 0xA0U : 0x80U, byte == 0xED ? 0x9FU : 0xBFU};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return {4, byte == 0xF0 ? 0x90U : 0x80U, byte == 0xF4 ? 0x8FU : 0xBFU};
  }
  return {0, 0, 0};
}

bool IsEscaped(char32_t code_point, LineFeeds line_feeds) {
  if (code_point == U'\n') {
    return line_feeds == LineFeeds::kEscaped;
  }
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F) ||
         (code_point >= 0x202A && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += kHexDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
  }
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    return 1;
  }
  const LeadByte lead = Lead(byte);
  // Text that ends inside a sequence gives 0 here, before the loop could read past its end.
  if (lead.length == 0 || at + lead.length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < lead.length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    const unsigned low = i == 1 ? lead.low : 0x80;
    const unsigned high = i == 1 ? lead.high : 0xBF;
    if (next < low || next > high) {
      return 0;
    }
  }
  return lead.length;
}

char32_t DecodedUtf8(std::string_view sequence) {
  constexpr std::array<unsigned, 5> kLeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The length picks the mask for the first byte: E2 80 8B gives 0x2, then 0x80, then 0x200B.
  char32_t code_point = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    code_point = (code_point << 6U) | (static_cast<unsigned char>(sequence[i]) & 0x3FU);
  }
  return code_point;
}

std::string ShownText(std::string_view text, LineFeeds line_feeds) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(text[at]), 2);
      ++at;
      continue;
    }
    const std::string_view sequence = text.substr(at, length);
    const char32_t code_point = DecodedUtf8(sequence);
    if (IsEscaped(code_point, line_feeds)) {
      out += "\\u";
      AppendHex(out, code_point, 4);
    } else {
      out += sequence;
    }
    at += length;
  }
  return out;
}

std::size_t WholeCharactersWithin(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return text.size();
  }
  // text[kept] is the first byte left out; a continuation byte there means the cut is inside a
  // character. C3 A9 with a limit of 1 keeps 0 bytes.
  std::size_t kept = limit;
  // A sequence is at most four bytes, so at most three are given up.
  for (int step = 0; step < 3 && kept > 0 && IsUtf8Continuation(text[kept]); ++step) {
    --kept;
  }
  return kept;
}

std::string QuotedInRecord(std::string_view text) {
  const std::size_t kept = WholeCharactersWithin(text, kQuotedRecordBytes);
  std::string quoted = ShownText(text.substr(0, kept));
  if (kept < text.size()) {
    quoted += " [... " + std::to_string(text.size() - kept) + " more bytes cut]";
  }
  return quoted;
}

}  // namespace cradlebond
