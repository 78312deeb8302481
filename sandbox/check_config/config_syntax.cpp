#include "sandbox/check_config/config_syntax.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "config/read_config.hpp"
#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/check_config/text_encoding.hpp"
#include "sandbox/check_config/written_config.hpp"
#include "sandbox/host/text.hpp"

namespace sandbox::check_config {
namespace {

constexpr const char* kSaveAsUtf8 =
    "save it as UTF-8 (in Notepad: File, Save as, Encoding \"UTF-8\")";

// What the notes look at: the file, the reader's text, and the place the error names.
struct SyntaxError {
  const std::string& text;
  const std::string& what;
  std::optional<FilePosition> at;
  std::size_t line_start;  // of the line named; npos when the file has fewer lines
  std::size_t offset;      // of the byte named, at most the end of the file
};

// Where line `number` (from 1) starts in `text`; npos when the text has fewer lines.
std::size_t LineStart(const std::string& text, std::size_t number) {
  std::size_t start = 0;
  for (std::size_t line = 1; line < number; ++line) {
    start = text.find('\n', start);
    if (start == std::string::npos || ++start == text.size()) {
      return std::string::npos;
    }
  }
  return start;
}

std::string LatinName(unsigned char byte) {
  if (byte < 0xA0) {
    return "";
  }
  // Latin-1 and Windows-1252 agree from 0xA0 on: the byte is the code point.
  std::string utf8;
  AppendCodePointAsUtf8(utf8, byte);
  return fmt::format(" (\"{}\" in Latin-1 or Windows-1252)", utf8);
}

// The last byte before the error that is not space, or npos.
std::size_t LastBeforeError(const SyntaxError& error) {
  return error.offset == 0 ? std::string::npos
                           : error.text.find_last_not_of(" \t\r\n", error.offset - 1);
}

char Culprit(const SyntaxError& error) {
  return error.offset < error.text.size() ? error.text[error.offset] : '\0';
}

bool IsEmpty(const SyntaxError& error) {
  return error.text.find_first_not_of(" \t\r\n") == std::string::npos;
}
ConfigProblem EmptyNote(const SyntaxError& /*error*/) {
  return {std::nullopt, Severity::kNote, "the file is empty",
          "an empty file is not the same as no file: once the file exists, the plugin needs all "
          "four settings from it"};
}

bool IsUtf16(const SyntaxError& error) { return LooksLikeUtf16(error.text); }
ConfigProblem Utf16Note(const SyntaxError& /*error*/) {
  return {FilePosition{}, Severity::kNote, "the file is in UTF-16, and the plugin reads UTF-8 only",
          kSaveAsUtf8};
}

bool HasBrokenBom(const SyntaxError& error) {
  return error.what.find("invalid BOM") != std::string::npos;
}
ConfigProblem BomNote(const SyntaxError& /*error*/) {
  return {FilePosition{}, Severity::kNote, "the file starts with a broken byte-order mark",
          "save it again as UTF-8"};
}

// A byte of another encoding before the error, which is then what the reader met.
std::size_t OtherEncodingAt(const SyntaxError& error) {
  const std::size_t at = FirstNonUtf8(error.text);
  return at != std::string::npos && at <= error.offset ? at : std::string::npos;
}
bool HasOtherEncoding(const SyntaxError& error) {
  return OtherEncodingAt(error) != std::string::npos;
}
ConfigProblem EncodingNote(const SyntaxError& error) {
  const std::size_t at = OtherEncodingAt(error);
  const auto byte = static_cast<unsigned char>(error.text[at]);
  return {PositionOf(error.text, at), Severity::kNote,
          fmt::format("the byte 0x{:02X}{} is not UTF-8: the file was saved in another encoding",
                      byte, LatinName(byte)),
          kSaveAsUtf8};
}

bool EndsEarly(const SyntaxError& error) { return error.line_start == std::string::npos; }
ConfigProblem EndsEarlyNote(const SyntaxError& error) {
  return {error.at, Severity::kNote, "the file ends before its JSON is complete"};
}

bool CommaBeforeEnd(const SyntaxError& error) {
  const char culprit = Culprit(error);
  const std::size_t before = LastBeforeError(error);
  return (culprit == '}' || culprit == ']') && before != std::string::npos &&
         error.text[before] == ',';
}
ConfigProblem CommaNote(const SyntaxError& error) {
  return {PositionOf(error.text, LastBeforeError(error)), Severity::kNote,
          "JSON allows no comma after the last entry of an object or a list", "remove this comma"};
}

bool SingleQuote(const SyntaxError& error) { return Culprit(error) == '\''; }
ConfigProblem QuoteNote(const SyntaxError& error) {
  return {error.at, Severity::kNote, "JSON writes texts in double quotes (\"), not single quotes"};
}

bool Comment(const SyntaxError& error) { return Culprit(error) == '/' || Culprit(error) == '#'; }
ConfigProblem CommentNote(const SyntaxError& error) {
  return {error.at, Severity::kNote, "JSON has no comments", "remove this one"};
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A bare word such as True, which JSON writes in small letters; the reader stops at its first
// letter that differs, inside the word.
bool CapitalLiteral(const SyntaxError& error) {
  const std::string& text = error.text;
  std::size_t first = std::min(error.offset, text.size());
  while (first > 0 && IsLetter(text[first - 1])) {
    --first;
  }
  std::size_t last = first;
  while (last < text.size() && IsLetter(text[last])) {
    ++last;
  }
  const std::string_view word(text.data() + first, last - first);
  return SameIgnoringCase(word, "true") || SameIgnoringCase(word, "false") ||
         SameIgnoringCase(word, "null");
}
ConfigProblem CapitalLiteralNote(const SyntaxError& error) {
  return {error.at, Severity::kNote, "JSON writes true, false and null in small letters only",
          "write this word in small letters"};
}

// The first note whose test holds is given; those that concern the line show it marked.
struct SyntaxNote {
  bool (*applies)(const SyntaxError&);
  ConfigProblem (*note)(const SyntaxError&);
  bool shows_line;
};

constexpr SyntaxNote kSyntaxNotes[] = {
    {IsEmpty, EmptyNote, false},
    {IsUtf16, Utf16Note, false},
    {HasBrokenBom, BomNote, false},
    {HasOtherEncoding, EncodingNote, false},
    {EndsEarly, EndsEarlyNote, false},
    {CommaBeforeEnd, CommaNote, true},
    {SingleQuote, QuoteNote, true},
    {Comment, CommentNote, true},
    {CapitalLiteral, CapitalLiteralNote, true},
};

MarkedLine LineOf(const SyntaxError& error) {
  const std::string& text = error.text;
  std::string line =
      text.substr(error.line_start, text.find('\n', error.line_start) - error.line_start);
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return {error.at->line, std::move(line), error.at->column};
}

}  // namespace

std::vector<ConfigProblem> ExplainSyntax(const std::string& text, const std::string& what,
                                         std::optional<MarkedLine>& marked) {
  const std::optional<FilePosition> at = PlaceOfSyntaxError(what);
  const std::size_t start = at ? LineStart(text, at->line) : std::string::npos;
  const std::size_t offset =
      start == std::string::npos ? text.size() : std::min(text.size(), start + at->column - 1);
  const SyntaxError error{text, what, at, start, offset};
  std::vector<ConfigProblem> out{{at, Severity::kError, CutText(what, kShownErrorBytes)}};
  const auto note = std::find_if(std::begin(kSyntaxNotes), std::end(kSyntaxNotes),
                                 [&error](const SyntaxNote& n) { return n.applies(error); });
  if (note != std::end(kSyntaxNotes)) {
    out.push_back(note->note(error));
  }
  if (start != std::string::npos && (note == std::end(kSyntaxNotes) || note->shows_line)) {
    marked = LineOf(error);
  }
  return out;
}

std::optional<FilePosition> PlaceOfSyntaxError(const std::string& what) {
  const std::optional<cradlebond::TextPlace> place = cradlebond::PlaceOfSyntaxError(what);
  return place ? std::optional(FilePosition{place->line, place->column}) : std::nullopt;
}

std::optional<FilePosition> PlaceOfNumber(const std::string& text, const std::string& what) {
  constexpr std::string_view kLabel = "parsing '";
  const std::size_t from = what.find(kLabel);
  const std::size_t to = from == std::string::npos ? from : what.find('\'', from + kLabel.size());
  if (to == std::string::npos || to == from + kLabel.size()) {
    return std::nullopt;
  }
  const std::size_t at = text.find(what.substr(from + kLabel.size(), to - from - kLabel.size()));
  return at == std::string::npos ? std::nullopt : std::optional(PositionOf(text, at));
}

}  // namespace sandbox::check_config
