#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that came from outside (a file's name or content, a peer's answer, a script's line) on
// its way to a terminal or into a record. Such text may hold what a terminal or a log viewer
// acts on instead of showing (a cursor move, a colour, a title, a reordering of the line) or a
// line break that makes one record read as two; shown, it must read as what it is.
namespace cradlebond {

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The code point of `sequence`, one whole well-formed sequence (Utf8SequenceLength).
char32_t DecodedUtf8(std::string_view sequence);

// What ShownText does with a line feed: a record or a terminal's line escapes it, so that no
// text forges another line; text that is already JSON keeps the ones between its values.
enum class LineFeeds { kEscaped, kKept };

// `text` with the C0 controls, DEL, the C1 controls and the bidirectional controls (U+202A to
// U+202E, U+2066 to U+2069) written as "\uXXXX", and every byte that starts no well-formed
// UTF-8 character as "\xHH"; all else as it is. "\uXXXX" is JSON's own escape, so JSON text
// (which never holds a byte of ill-formed UTF-8) stays JSON that reads back the same.
std::string ShownText(std::string_view text, LineFeeds line_feeds = LineFeeds::kEscaped);

// How much of a peer's or a file's text a record quotes: enough for the longest message the
// JSON library writes with a good stretch of what it last read.
inline constexpr std::size_t kQuotedRecordBytes = 4096;

// The length of the longest start of `text` of at most `limit` bytes that does not end inside
// a UTF-8 sequence.
std::size_t WholeCharactersWithin(std::string_view text, std::size_t limit);

// `text` shown (ShownText), of at most kQuotedRecordBytes of it: the start is kept and the cut
// marked with how many bytes were left out.
std::string QuotedInRecord(std::string_view text);

}  // namespace cradlebond
