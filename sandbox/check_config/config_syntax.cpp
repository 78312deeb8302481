#include "sandbox/check_config/config_syntax.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "config/read_config.hpp"
#include "sandbox/check_config/config_slips.hpp"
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
  std::optional<Slip> slip;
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
  // From 0x80 to 0x9F the two encodings disagree, so the note names no character there.
  if (byte < 0xA0) {
    return "";
  }
  // Latin-1 and Windows-1252 agree from 0xA0 on: the byte is the code point.
  std::string utf8;
  // The byte 0xE9, for instance, becomes U+00E9, written in UTF-8 as 0xC3 0xA9.
  AppendCodePointAsUtf8(utf8, byte);
  return fmt::format(" (\"{}\" in Latin-1 or Windows-1252)", utf8);
}

// Spaces, tabs and line breaks alone still count as empty.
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
  // This depends on the library's own wording; should that change, the note would just stop
  // appearing.
  return error.what.find("invalid BOM") != std::string::npos;
}
ConfigProblem BomNote(const SyntaxError& /*error*/) {
  return {FilePosition{}, Severity::kNote, "the file starts with a broken byte-order mark",
          "save it again as UTF-8"};
}

// A byte of another encoding before the error, which is then what the reader met.
std::size_t OtherEncodingAt(const SyntaxError& error) {
  const std::size_t at = FirstNonUtf8(error.text);
  // A bad byte beyond the error cannot have caused it, as the reader had not got that far. It may
  // lie before the error, though: 0xE9 opens a three-byte sequence, so the reader stops at the
  // next byte if that does not continue it.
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

// A slip of hand that the reader stopped at.
bool HasSlip(const SyntaxError& error) {
  return error.slip && error.slip->reader_stops_at <= error.offset;
}
ConfigProblem SlipNoteOf(const SyntaxError& error) { return SlipNote(*error.slip); }

// The first note whose test holds is given; those that concern the line show it marked, at
// the error or at the note's own place.
enum class Marked { kNothing, kError, kNote };
struct SyntaxNote {
  bool (*applies)(const SyntaxError&);
  ConfigProblem (*note)(const SyntaxError&);
  Marked marked;
};

constexpr SyntaxNote kSyntaxNotes[] = {
    {IsEmpty, EmptyNote, Marked::kNothing},
    {IsUtf16, Utf16Note, Marked::kNothing},
    {HasBrokenBom, BomNote, Marked::kNothing},
    {HasOtherEncoding, EncodingNote, Marked::kNothing},
    {EndsEarly, EndsEarlyNote, Marked::kNothing},
    {HasSlip, SlipNoteOf, Marked::kNote},
};

MarkedLine LineAt(const std::string& text, const FilePosition& at) {
  const std::size_t start = LineStart(text, at.line);
  std::string line = text.substr(start, text.find('\n', start) - start);
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return {at.line, std::move(line), at.column};
}

}  // namespace

std::vector<ConfigProblem> ExplainSyntax(const std::string& text, const std::string& what,
                                         std::optional<MarkedLine>& marked) {
  const std::optional<FilePosition> at = PlaceOfSyntaxError(what);
  const std::size_t start = at ? LineStart(text, at->line) : std::string::npos;
  const std::size_t offset =
      start == std::string::npos ? text.size() : std::min(text.size(), start + at->column - 1);
  const SyntaxError error{text, what, at, start, offset, FirstSlip(text)};
  std::vector<ConfigProblem> out{{at, Severity::kError, CutText(what, kShownErrorBytes)}};
  const auto note = std::find_if(std::begin(kSyntaxNotes), std::end(kSyntaxNotes),
                                 [&error](const SyntaxNote& n) { return n.applies(error); });
  const Marked how = note == std::end(kSyntaxNotes) ? Marked::kError : note->marked;
  if (note != std::end(kSyntaxNotes)) {
    out.push_back(note->note(error));
  }
  if (how == Marked::kNote && out.back().at) {
    marked = LineAt(text, *out.back().at);
  } else if (how == Marked::kError && start != std::string::npos) {
    marked = LineAt(text, *at);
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
  // A missing label passes its npos on to `to`, so the next test covers both searches. That test
  // also turns away an empty number, which would otherwise match at the start of any file.
  const std::size_t to = from == std::string::npos ? from : what.find('\'', from + kLabel.size());
  if (to == std::string::npos || to == from + kLabel.size()) {
    return std::nullopt;
  }
  // The library's message for such a number carries no position, so the first occurrence of its
  // spelling is taken.
  const std::size_t at = text.find(what.substr(from + kLabel.size(), to - from - kLabel.size()));
  return at == std::string::npos ? std::nullopt : std::optional(PositionOf(text, at));
}

}  // namespace sandbox::check_config
