#include "sandbox/check_config/config_slips.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/check_config/written_config.hpp"

namespace sandbox::check_config {
namespace {

constexpr std::string_view kSpace = " \t\r\n";
// The letters a JSON escape may start with, after its backslash.
constexpr std::string_view kEscapes = "\"\\/bfnrtu";
// “ ” ‘ ’ in UTF-8: the same first two bytes, then one of these.
constexpr std::string_view kCurlyLead = "\xE2\x80";
constexpr std::string_view kCurlyLast = "\x9C\x9D\x98\x99";

bool IsSpace(char c) { return kSpace.find(c) != std::string_view::npos; }

bool IsCurlyQuote(std::string_view text, std::size_t at) {
  return text.substr(at, 2) == kCurlyLead && at + 2 < text.size() &&
         kCurlyLast.find(text[at + 2]) != std::string_view::npos;
}

// A backslash and the character after it as written, where that shows as itself.
std::string ShownEscape(std::string_view text, std::size_t at) {
  const char next = at + 1 < text.size() ? text[at + 1] : '\0';
  return next > ' ' && next < 0x7F ? std::string{'\\', next} : std::string();
}

// Where an unquoted word may start: a letter, a digit, a mark a command word starts with, or a
// letter outside ASCII (UTF-8 lead bytes from 0xC3 on).
bool StartsAWord(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) != 0 || std::string_view("/_$!.@").find(c) != std::string_view::npos ||
         byte >= 0xC3;
}

std::string Lower(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return lower;
}

// What the JSON reader expects next, as far as the slips go.
enum class Expect { kValue, kKey, kColon, kNext, kDone };

// Reads the text as JSON that forgives the slips; with `repair`, writes the text as meant and
// notes every slip, else stops at the first. Stops for good at anything no slip explains: what
// follows is left as it was, for the JSON reader to stop at.
class SlipReader {
 public:
  SlipReader(std::string_view text, bool repair) : in_(text), repair_(repair) {
    if (repair_) {
      out_.reserve(in_.size());
    }
  }

  void Run() {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (in_.substr(0, kBom.size()) == kBom) {
      Copy(kBom.size());
    }
    while (at_ < in_.size() && !stopped_ && expect_ != Expect::kDone) {
      Step();
    }
    if (repair_) {
      out_.append(in_.substr(at_));
    }
  }

  std::string TakeText() { return std::move(out_); }
  std::optional<Slip>& First() { return first_; }
  OfAKind& Notes() { return notes_; }

 private:
  void Step() {
    const char c = in_[at_];
    if (IsSpace(c)) {
      Copy(1);
    } else if (c == '#' || in_.substr(at_, 2) == "//" || in_.substr(at_, 2) == "/*") {
      Comment();
    } else if (c == '"' || c == '\'' || IsCurlyQuote(in_, at_)) {
      QuotedText();
    } else if (c == '{' || c == '[') {
      Open(c == '{');
    } else if (c == '}' || c == ']') {
      Close(c == '}');
    } else if (c == ',') {
      Comma();
    } else if (c == ':' || c == '=') {
      Colon(c == '=');
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-') {
      Number();
    } else if (StartsAWord(c)) {
      Word();
    } else {
      stopped_ = true;
    }
  }

  // Notes the slip; without `repair` that is the end of the reading.
  void Note(SlipKind kind, std::size_t at, std::size_t reader_stops_at, std::string word = {}) {
    Slip slip{kind, PlaceOf(at), reader_stops_at, std::move(word)};
    if (!repair_) {
      first_ = std::move(slip);
      stopped_ = true;
      return;
    }
    notes_.Add(slip.at, [&slip] { return SlipNote(slip); });
  }

  void Copy(std::size_t bytes) {
    if (repair_) {
      out_.append(in_.substr(at_, bytes));
    }
    at_ += bytes;
  }
  void Write(std::string_view text) {
    if (repair_) {
      out_.append(text);
    }
  }
  void Ended() {
    last_end_in_ = at_;
    last_end_out_ = out_.size();
  }
  [[nodiscard]] bool InObject() const { return !frames_.empty() && frames_.back(); }

  void Comment() {
    const bool block = in_.substr(at_, 2) == "/*";
    std::size_t end = block ? in_.find("*/", at_ + 2) : in_.find('\n', at_);
    end = end == std::string_view::npos ? in_.size() : end + (block ? 2 : 0);
    Note(SlipKind::kComment, at_, at_);
    // Its line ends are kept, so that the lines after it stay where they are.
    for (; at_ < end && !stopped_; ++at_) {
      Write(in_[at_] == '\n' ? "\n" : " ");
    }
  }

  // Whether a value (or, in an object, a key) may start here; two entries with nothing between
  // them are taken as the owner's entries with the comma left out.
  bool Starting() {
    if (expect_ == Expect::kNext && !frames_.empty()) {
      Note(SlipKind::kMissingComma, last_end_in_, at_);
      if (repair_) {
        out_.insert(last_end_out_, 1, ',');
      }
      expect_ = InObject() ? Expect::kKey : Expect::kValue;
    }
    stopped_ = stopped_ || (expect_ != Expect::kValue && expect_ != Expect::kKey);
    after_comma_ = after_comma_ && stopped_;
    return !stopped_;
  }

  void Valued() {
    Ended();
    expect_ = frames_.empty() ? Expect::kDone : Expect::kNext;
    after_colon_ = false;
  }

  void Open(bool object) {
    if (!Starting() || expect_ == Expect::kKey) {
      stopped_ = true;
      return;
    }
    Copy(1);
    frames_.push_back(object);
    expect_ = object ? Expect::kKey : Expect::kValue;
    after_comma_ = false;
    after_colon_ = false;
  }

  void Close(bool object) {
    const bool awaited = expect_ == Expect::kNext || after_comma_ ||
                         (!after_colon_ && expect_ == (object ? Expect::kKey : Expect::kValue));
    if (frames_.empty() || frames_.back() != object || !awaited) {
      stopped_ = true;
      return;
    }
    if (expect_ != Expect::kNext && after_comma_) {
      Note(SlipKind::kTrailingComma, comma_in_, at_);
      if (repair_) {
        out_[comma_out_] = ' ';
      }
    }
    Copy(1);
    frames_.pop_back();
    after_comma_ = false;
    Valued();
  }

  void Comma() {
    if (expect_ == Expect::kNext) {
      comma_in_ = at_;
      comma_out_ = out_.size();
      Copy(1);
      expect_ = InObject() ? Expect::kKey : Expect::kValue;
      after_comma_ = true;
    } else if ((expect_ == Expect::kKey || expect_ == Expect::kValue) && !after_colon_) {
      Note(SlipKind::kDoubledComma, at_, at_);
      Write(" ");
      ++at_;
    } else {
      stopped_ = true;
    }
  }

  void Colon(bool equals) {
    if (expect_ == Expect::kColon) {
      if (equals) {
        Note(SlipKind::kEqualsForColon, at_, at_);
      }
      Write(":");
      ++at_;
      expect_ = Expect::kValue;
      after_colon_ = true;
    } else if (equals && after_colon_ && expect_ == Expect::kValue) {
      Note(SlipKind::kEqualsAfterColon, at_, at_);
      Write(" ");
      ++at_;
    } else {
      stopped_ = true;
    }
  }

  void Number() {
    if (!Starting() || expect_ == Expect::kKey) {
      stopped_ = true;
      return;
    }
    std::size_t end = at_;
    while (end < in_.size() && !IsSpace(in_[end]) &&
           std::string_view(",}]#/").find(in_[end]) == std::string_view::npos) {
      ++end;
    }
    Copy(end - at_);
    Valued();
  }

  void Word();
  void QuotedText();
  bool TextBody(char quote);
  void WrittenWord(std::string_view word, SlipKind kind, std::size_t at);
  FilePosition PlaceOf(std::size_t offset);

  std::string_view in_;
  bool repair_;
  std::string out_;
  std::size_t at_ = 0;
  std::vector<bool> frames_;  // true: an object
  Expect expect_ = Expect::kValue;
  bool after_comma_ = false;  // the key or value expected follows a comma
  bool after_colon_ = false;  // the value expected follows its colon
  std::size_t comma_in_ = 0;
  std::size_t comma_out_ = 0;
  std::size_t last_end_in_ = 0;  // just after the last value
  std::size_t last_end_out_ = 0;
  bool stopped_ = false;
  std::optional<Slip> first_;
  // Slips are few in a file an owner typed, each of another kind, and each needs its note.
  OfAKind notes_{"slips read through as meant", 4 * kShownOfAKind};
  // Lines are counted up to here, as slips are met.
  std::size_t counted_ = 0;
  FilePosition counted_place_;
};

FilePosition SlipReader::PlaceOf(std::size_t offset) {
  if (offset < counted_) {
    counted_ = 0;
    counted_place_ = {};
  }
  for (; counted_ < offset; ++counted_) {
    counted_place_ = in_[counted_] == '\n'
                         ? FilePosition{counted_place_.line + 1, 1}
                         : FilePosition{counted_place_.line, counted_place_.column + 1};
  }
  return counted_place_;
}

// A word without quotes: a key, true, false or null in capitals, yes or no, or a text.
void SlipReader::Word() {
  if (!Starting()) {
    return;
  }
  const bool key = expect_ == Expect::kKey;
  const std::string_view ends = key ? " \t\r\n:=\",{}[]" : "\r\n,}]#";
  std::size_t end = at_;
  while (end < in_.size() && ends.find(in_[end]) == std::string_view::npos &&
         in_.substr(end, 2) != "//") {
    ++end;
  }
  std::string_view word = in_.substr(at_, end - at_);
  while (!word.empty() && IsSpace(word.back())) {
    word.remove_suffix(1);
  }
  const std::string lower = Lower(word);
  if (key) {
    WrittenWord(word, SlipKind::kUnquotedKey, at_);
  } else if (lower == "true" || lower == "false" || lower == "null") {
    if (word != lower) {
      Note(SlipKind::kCapitalLiteral, at_, at_, std::string(word));
    }
    Write(lower);
  } else if (lower == "yes" || lower == "no" || lower == "on" || lower == "off") {
    WrittenWord(word, SlipKind::kYesOrNo, at_);
  } else {
    WrittenWord(word, SlipKind::kUnquotedText, at_);
  }
  at_ += word.size();
  if (key) {
    Ended();
    expect_ = Expect::kColon;
  } else {
    Valued();
  }
}

void SlipReader::WrittenWord(std::string_view word, SlipKind kind, std::size_t at) {
  Note(kind, at, at, std::string(word));
  if (repair_) {
    out_ += nlohmann::json(std::string(word))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// A text in double, single or curly quotes, written in double ones.
void SlipReader::QuotedText() {
  if (!Starting()) {
    return;
  }
  const bool key = expect_ == Expect::kKey;
  const char quote = in_[at_];
  if (quote == '\'') {
    const std::size_t end = in_.find_first_of("'\n", at_ + 1);
    if (end == std::string_view::npos || in_[end] != '\'') {
      stopped_ = true;  // a text that runs on past its line is no text the owner closed
      return;
    }
    Note(SlipKind::kSingleQuotes, at_, at_);
  } else if (quote != '"') {
    Note(SlipKind::kCurlyQuotes, at_, at_);
  }
  Write("\"");
  at_ += quote == '"' || quote == '\'' ? 1 : kCurlyLead.size() + 1;
  if (!TextBody(quote)) {
    stopped_ = true;
    return;
  }
  Write("\"");
  if (key) {
    Ended();
    expect_ = Expect::kColon;
  } else {
    Valued();
  }
}

// Up to and past the text's closing quote; false when the line ends first.
bool SlipReader::TextBody(char quote) {
  const bool curly = quote != '"' && quote != '\'';
  bool noted_backslash = false;
  while (at_ < in_.size() && !stopped_ && in_[at_] != '\n') {
    const char c = in_[at_];
    if (curly ? c == '"' || IsCurlyQuote(in_, at_) : c == quote) {
      at_ += c == '"' || c == '\'' ? 1 : kCurlyLead.size() + 1;
      return true;
    }
    if (c == '\\' && at_ + 1 < in_.size() &&
        kEscapes.find(in_[at_ + 1]) != std::string_view::npos) {
      Copy(2);
    } else if (c == '\\') {
      if (!noted_backslash) {
        noted_backslash = true;
        Note(SlipKind::kLoneBackslash, at_, at_ + 1, ShownEscape(in_, at_));
      }
      Write("\\\\");
      ++at_;
    } else if (c == '"') {
      Write("\\\"");
      ++at_;
    } else {
      Copy(1);
    }
  }
  return false;
}

}  // namespace

ConfigProblem SlipNote(const Slip& slip) {
  const auto note = [&slip](std::string text, std::string hint = {}) {
    return ConfigProblem{slip.at, Severity::kNote, std::move(text), std::move(hint)};
  };
  const std::string word = QuotedText(slip.word);
  switch (slip.kind) {
    case SlipKind::kComment:
      return note("JSON has no comments", "remove this one");
    case SlipKind::kTrailingComma:
      return note("JSON allows no comma after the last entry of an object or a list",
                  "remove this comma");
    case SlipKind::kDoubledComma:
      return note("this comma has no entry before it", "remove it");
    case SlipKind::kMissingComma:
      return note("a comma is missing here, between two entries", "write one");
    case SlipKind::kEqualsForColon:
      return note("JSON puts a colon (:) between a key and its value, not =", "write :");
    case SlipKind::kEqualsAfterColon:
      return note("this = after the colon is one too many", "remove it");
    case SlipKind::kSingleQuotes:
      return note("JSON writes texts in double quotes (\"), not single quotes");
    case SlipKind::kCurlyQuotes:
      return note("JSON's quotes are the straight \", not curly ones as a word processor writes",
                  "write \" on both sides");
    case SlipKind::kUnquotedKey:
      return note("a key is a text in double quotes in JSON", "write " + word);
    case SlipKind::kUnquotedText:
      // The owner may have meant a text or a setting's true or false: say both.
      return note(
          fmt::format("JSON knows no word {}: a text is written in double quotes ({}), a "
                      "setting that is on or off as true or false",
                      CutText(slip.word), word));
    case SlipKind::kYesOrNo:
      // Only yes, no, on and off in some letter case are taken for this.
      return note(fmt::format("JSON writes a setting that is on or off as true or false, not {}",
                              slip.word),
                  "write true or false");
    case SlipKind::kCapitalLiteral:
      return note("JSON writes true, false and null in small letters only",
                  "write this word in small letters");
    case SlipKind::kLoneBackslash:
      return note(
          slip.word.empty()
              ? std::string("in JSON a backslash starts an escape, and this one starts none")
              : fmt::format("in JSON a backslash starts an escape, and {} is none", slip.word),
          "write \\\\ for each backslash, or / instead");
  }
  return note("");
}

std::optional<Slip> FirstSlip(std::string_view text) {
  SlipReader reader(text, false);
  reader.Run();
  return std::move(reader.First());
}

ReadThrough ReadThroughSlips(std::string_view text) {
  SlipReader reader(text, true);
  reader.Run();
  ReadThrough read{reader.TakeText(), {}};
  reader.Notes().MoveTo(read.notes);
  return read;
}

}  // namespace sandbox::check_config
