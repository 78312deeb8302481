// Splitting script lines into words and texts.
#include "sandbox/script/line_cursor.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "sandbox/common/script_error.hpp"

namespace {

using sandbox::ScriptError;
using sandbox::script::Escapes;
using sandbox::script::LineCursor;

// Words as written back: quoted ones in <angle brackets>, so that quoting is visible.
std::vector<std::string> Words(const std::string& line, Escapes escapes = Escapes::kWord) {
  LineCursor cursor(line);
  std::vector<std::string> words;
  // The loop ends on an empty optional, not on an empty text, because a pair of quotes with
  // nothing inside is still a word.
  while (auto word = cursor.Next(escapes)) {
    words.push_back(word->quoted ? "<" + word->text + ">" : word->text);
  }
  return words;
}

struct WordsCase {
  const char* line;
  std::vector<std::string> words;
};

std::ostream& operator<<(std::ostream& out, const WordsCase& c) { return out << c.line; }

class LineWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(LineWords, SplitAtBlanksWithQuotesAndComments) {
  EXPECT_EQ(Words(GetParam().line), GetParam().words);
}

// A hash ends the line even in the middle of a bare word, as in a#b, but not inside quotes. Quotes
// count only at the start of a word, so a"b stays as it is, and a backslash outside quotes is an
// ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWords,
    ::testing::Values(
        WordsCase{"", {}}, WordsCase{"   \t ", {}}, WordsCase{"# only a comment", {}},
        WordsCase{"a b\tc", {"a", "b", "c"}}, WordsCase{"  a   b  ", {"a", "b"}},
        WordsCase{"a#b c", {"a"}}, WordsCase{"expect command none", {"expect", "command", "none"}},
        WordsCase{"x \"none\"", {"x", "<none>"}}, WordsCase{"\"a b\" c", {"<a b>", "c"}},
        WordsCase{"\"# not a comment\" # a comment", {"<# not a comment>"}},
        WordsCase{"\"\"", {"<>"}}, WordsCase{"\"\\\"\\\\\\n\\t\"", {"<\"\\\n\t>"}},
        WordsCase{"\"\\u00e9\"", {"<\xC3\xA9>"}}, WordsCase{"\"\\u20AC\"", {"<\xE2\x82\xAC>"}},
        // A pair makes one character; a lone surrogate keeps its three-byte form.
        WordsCase{"\"\\ud83d\\ude00\"", {"<\xF0\x9F\x98\x80>"}},
        WordsCase{"\"\\ud800x\"", {"<\xED\xA0\x80x>"}},
        WordsCase{"\"\\ude00\\ud83d\"", {"<\xED\xB8\x80\xED\xA0\xBD>"}},
        WordsCase{"back\\slash", {"back\\slash"}}, WordsCase{"a\"b", {"a\"b"}}),
    test_support::NumberedCaseName());

// The message is a fragment that may stand anywhere in the error's text.
struct ErrorCase {
  const char* line;
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.line; }

class LineErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LineErrors, AreScriptErrorsThatSayWhatIsWrong) {
  try {
    Words(GetParam().line);
    // Reached only if the line was accepted. Without it, a line that raises no error would pass
    // unnoticed.
    ADD_FAILURE() << "no error for " << GetParam().line;
  } catch (const ScriptError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
        << error.what();
  }
}

// A line that ends right after a backslash counts as an unclosed quote, not as an unknown escape.
// \x41 is well formed and still refused, because byte escapes belong to config text.
INSTANTIATE_TEST_SUITE_P(Cases, LineErrors,
                         ::testing::Values(ErrorCase{"\"open", "no closing quote"},
                                           ErrorCase{"\"ends in escape\\", "no closing quote"},
                                           ErrorCase{"\"\\q\"", "unknown escape \\q"},
                                           ErrorCase{"\"\\u12\"", "\\u needs 4 hexadecimal digits"},
                                           ErrorCase{"\"\\u12g4\"", "\\u needs 4"},
                                           ErrorCase{"\"\\x41\"", "only in config text"},
                                           ErrorCase{"\"a\"b", "closing quote must end its word"}),
                         test_support::NumberedCaseName());

TEST(LineWords, ByteEscapesGiveRawBytesWhereAllowed) {
  EXPECT_EQ(Words("config text \"\\xEF\\xbb{}\\u00e9\"", Escapes::kConfigText),
            (std::vector<std::string>{"config", "text", "<\xEF\xBB{}\xC3\xA9>"}));
  try {
    // A single digit is followed by the closing quote, which must not be taken for the second
    // digit.
    Words("\"\\xE\"", Escapes::kConfigText);
    ADD_FAILURE();
  } catch (const ScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("\\x needs 2"), std::string::npos);
  }
}

// A Windows path keeps the backslashes that start no escape; the escapes of every word still
// hold, so a backslash before n, t, u, " or a backslash is still one.
TEST(LineWords, PathsKeepBackslashesThatStartNoEscape) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("My Server\config.json")", R"(<My Server\config.json>)"},
      {R"("C:\Users\J\u00fcrgen\x.json")", "<C:\\Users\\J\xC3\xBCrgen\\x.json>"},
      {R"("a\\b")", R"(<a\b>)"},
      {R"("a\"b")", R"(<a"b>)"},
  };
  for (const auto& [line, word] : cases) {
    EXPECT_EQ(Words(line, Escapes::kPath), std::vector<std::string>{word}) << line;
  }
  // The same path is an error under the default escapes, where \c is unknown.
  EXPECT_THROW(Words(R"("My Server\config.json")"), ScriptError);
}

// The rest is joined directly to "say alice", so each one brings its own leading blank.
struct TextCase {
  const char* rest;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.rest; }

class LineText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LineText, IsTheRestOfTheLineOrOneQuotedWord) {
  const std::string line = std::string("say alice") + GetParam().rest;
  LineCursor cursor(line);
  // Takes off "say" and "alice", leaving the cursor where a command would ask for its text.
  cursor.Next();
  cursor.Next();
  EXPECT_EQ(cursor.Text(), GetParam().text);
  // Taking the text uses up the whole line, a trailing comment included, so nothing is left to be
  // reported as unexpected.
  EXPECT_TRUE(cursor.AtEnd());
}

// Quotes are removed only when one quoted word is the whole text; with more after it, as in "a" b,
// they stay. A hash inside quotes starts no comment even in bare text, and escapes there are left
// alone. No text and an empty quoted word both give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineText,
    ::testing::Values(
        TextCase{" hello", "hello"}, TextCase{"  \t/imprint  now please  ", "/imprint  now please"},
        TextCase{" hi # a comment", "hi"}, TextCase{" hi#there", "hi"},
        TextCase{" \"  spaced\\t \"", "  spaced\t "}, TextCase{" \"quoted\" # comment", "quoted"},
        TextCase{" \"a\" b", "\"a\" b"}, TextCase{" say \"a # b\" c", "say \"a # b\" c"},
        TextCase{" back\\slash \\n", "back\\slash \\n"}, TextCase{"", ""}, TextCase{" \"\"", ""}),
    test_support::NumberedCaseName());

}  // namespace
