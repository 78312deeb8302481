/*
 * Splits one script line into words and decodes the escapes in quoted ones. Next skips blanks,
 * then picks the plain or the quoted reader by the first character. Both advance one shared
 * position, which the escape helpers take by reference, so each step resumes just after what the
 * last one read. Decoded text gathers in QuotedText, which joins surrogate pairs. Text instead
 * takes what is left of the line and is the one place that moves the position back. Malformed
 * quoting throws ScriptError.
 */
#include "sandbox/script/line_cursor.hpp"

#include <cstdint>

#include "sandbox/common/script_error.hpp"
#include "sandbox/host/text.hpp"

namespace sandbox::script {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns -1 for a character that is no hexadecimal digit, which ReadHexDigits also uses to stand
// for the end of the line.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes the four-byte UTF-8 form without testing the range, so `code` must lie in 0x10000 to
// 0x10FFFF. A joined surrogate pair always does; smaller values go through AppendUnitAsUtf8.
void AppendCodePoint(std::string& out, std::uint32_t code) {
  out += static_cast<char>(0xF0 | (code >> 18));
  out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

// Collects a quoted word's text, holding back a \u high surrogate until it is known whether a
// \u low surrogate follows to make one character with it.
class QuotedText {
 public:
  void AddByte(char byte) {
    FlushSurrogate();
    text_ += byte;
  }
  void AddUnit(std::uint32_t unit) {
    if (pending_high_ != 0 && IsLowSurrogate(unit)) {
      AppendCodePoint(text_, 0x10000 + ((pending_high_ - 0xD800) << 10) + (unit - 0xDC00));
      pending_high_ = 0;
      return;
    }
    // The unit completes no pair, so an earlier high surrogate stands alone and goes out first;
    // two high surrogates in a row leave only the second waiting.
    FlushSurrogate();
    if (IsHighSurrogate(unit)) {
      pending_high_ = unit;
    } else {
      AppendUnitAsUtf8(text_, static_cast<char16_t>(unit));
    }
  }
  // Call once, at the end: it writes a high surrogate still waiting and moves the text out.
  std::string Finish() {
    FlushSurrogate();
    return std::move(text_);
  }

 private:
  void FlushSurrogate() {
    if (pending_high_ != 0) {
      AppendUnitAsUtf8(text_, static_cast<char16_t>(pending_high_));
      pending_high_ = 0;
    }
  }

  std::string text_;
  // 0 means none is waiting, which is unambiguous because 0 is no high surrogate.
  std::uint32_t pending_high_ = 0;
};

// The value of the hexadecimal digits of a \u (4) or \x (2) escape at `position`.
std::uint32_t ReadHexDigits(std::string_view line, std::size_t& position, char escape) {
  const std::size_t digits = escape == 'u' ? 4 : 2;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    // The bounds test comes first, so an escape cut off by the end of the line fails like a wrong
    // digit.
    const int digit = position < line.size() ? HexValue(line[position]) : -1;
    if (digit < 0) {
      throw ScriptError(std::string("\\") + escape + " needs " + std::to_string(digits) +
                        " hexadecimal digits");
    }
    value = value * 16 + static_cast<std::uint32_t>(digit);
    ++position;
  }
  return value;
}

// The escape after a backslash at `position`, added to `text`.
void ReadEscape(std::string_view line, std::size_t& position, Escapes escapes, QuotedText& text) {
  if (position >= line.size()) {
    throw ScriptError("a quoted word has no closing quote");
  }
  const char escape = line[position++];
  switch (escape) {
    case '"':
    case '\\':
      text.AddByte(escape);
      return;
    case 'n':
      text.AddByte('\n');
      return;
    case 't':
      text.AddByte('\t');
      return;
    case 'u':
      text.AddUnit(ReadHexDigits(line, position, escape));
      return;
    case 'x':
      if (escapes == Escapes::kConfigText) {
        text.AddByte(static_cast<char>(ReadHexDigits(line, position, escape)));
        return;
      }
      if (escapes != Escapes::kPath) {
        throw ScriptError("\\xHH is an escape only in config text");
      }
      break;
    default:
      if (escapes != Escapes::kPath) {
        throw ScriptError(std::string("unknown escape \\") + escape);
      }
      break;
  }
  // A path's backslash that starts no escape separates folders, as it does on Windows.
  text.AddByte('\\');
  text.AddByte(escape);
}

}  // namespace

void LineCursor::SkipBlanks() {
  while (position_ < line_.size() && IsBlank(line_[position_])) {
    ++position_;
  }
}

bool LineCursor::AtCommentOrEnd() const {
  return position_ >= line_.size() || line_[position_] == '#';
}

bool LineCursor::AtEnd() {
  SkipBlanks();
  return AtCommentOrEnd();
}

std::optional<Word> LineCursor::Next(Escapes escapes) {
  if (AtEnd()) {
    return std::nullopt;
  }
  if (line_[position_] == '"') {
    return ReadQuoted(escapes);
  }
  return ReadPlain();
}

Word LineCursor::ReadPlain() {
  const std::size_t start = position_;
  // A # ends the word even with no blank before it: `a#b` gives `a` and a comment. A quote inside
  // a plain word is an ordinary character.
  while (position_ < line_.size() && !IsBlank(line_[position_]) && line_[position_] != '#') {
    ++position_;
  }
  return Word{std::string(line_.substr(start, position_ - start)), false};
}

Word LineCursor::ReadQuoted(Escapes escapes) {
  ++position_;  // the opening quote
  QuotedText text;
  while (true) {
    if (position_ >= line_.size()) {
      throw ScriptError("a quoted word has no closing quote");
    }
    const char c = line_[position_++];
    if (c == '"') {
      break;
    }
    if (c == '\\') {
      ReadEscape(line_, position_, escapes, text);
    } else {
      text.AddByte(c);
    }
  }
  // `"a"b` is refused rather than read as two words; a comment may follow the quote directly.
  if (position_ < line_.size() && !IsBlank(line_[position_]) && line_[position_] != '#') {
    throw ScriptError("a closing quote must end its word");
  }
  return Word{text.Finish(), true};
}

std::string LineCursor::Text() {
  SkipBlanks();
  if (position_ < line_.size() && line_[position_] == '"') {
    const std::size_t start = position_;
    Word word = ReadQuoted(Escapes::kWord);
    if (AtEnd()) {
      return std::move(word.text);
    }
    // More than one quoted word: the text is the line as written.
    position_ = start;
  }
  // The comment starts at the first # outside quotes.
  const std::size_t start = position_;
  bool quoted = false;
  std::size_t end = start;
  for (; end < line_.size(); ++end) {
    const char c = line_[end];
    // Inside quotes the character after a backslash is skipped, so \" does not end the quoted part
    // and a # after it is not taken for a comment.
    if (quoted && c == '\\') {
      ++end;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      break;
    }
  }
  // A backslash as the last character inside an open quote moves `end` one past the size, so it is
  // brought back before it is used as an index.
  end = std::min(end, line_.size());
  while (end > start && IsBlank(line_[end - 1])) {
    --end;
  }
  // The whole line counts as read, the comment included, so a later AtEnd is true.
  position_ = line_.size();
  return std::string(line_.substr(start, end - start));
}

}  // namespace sandbox::script
