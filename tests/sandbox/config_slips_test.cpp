// The slips of hand in an owner's file, read through as meant: what the text then holds, and the
// note on each slip, at the slip itself.
#include "sandbox/check_config/config_slips.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "case_names.hpp"

namespace {

using nlohmann::json;
using sandbox::check_config::ConfigProblem;

// One row of the table. An empty notes list also claims that FirstSlip finds nothing, and a
// discarded meant claims that the text is still no JSON after the reading.
struct SlipCase {
  const char* name;
  std::string text;
  json meant;                      // the value the text holds once read through
  std::vector<std::string> notes;  // "LINE:COLUMN: message", in the file's order
};

// GoogleTest prints a failing parameter through this, so a failure shows the row's name in place
// of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const SlipCase& c) { return out << c.name; }

// Puts a note into the form of SlipCase::notes, such as "1:8: a comma is missing here, between two
// entries". It reads note.at unchecked, so the note must carry a place.
std::string Shown(const ConfigProblem& note) {
  return std::to_string(note.at->line) + ":" + std::to_string(note.at->column) + ": " + note.text;
}

class ReadThroughSlips : public ::testing::TestWithParam<SlipCase> {};

TEST_P(ReadThroughSlips, KeepsWhatWasMeantAndNamesEachSlipWhereItStands) {
  const SlipCase& c = GetParam();
  const sandbox::check_config::ReadThrough read = sandbox::check_config::ReadThroughSlips(c.text);
  // With exceptions off, a text that is no JSON comes back as a discarded value, which the next
  // check can ask for, and does not end the test with a throw.
  const json parsed = json::parse(read.text, nullptr, false);
  // A discarded value compares equal to nothing, not even to another discarded one, so these rows
  // need is_discarded() and can't go through EXPECT_EQ.
  if (c.meant.is_discarded()) {
    EXPECT_TRUE(parsed.is_discarded()) << read.text;
  } else {
    EXPECT_EQ(parsed, c.meant) << read.text;
  }
  std::vector<std::string> notes;
  for (const ConfigProblem& note : read.notes) {
    notes.push_back(Shown(note));
  }
  // Whole lists are compared: a note too many, one too few or two in another order fails the row.
  EXPECT_EQ(notes, c.notes);
  // The reader stops at the first slip, so the syntax error's note is the first note here.
  const std::optional<sandbox::check_config::Slip> first = sandbox::check_config::FirstSlip(c.text);
  // This has to stop the test when it fails: with a slip found but no notes expected, front()
  // below would read from an empty vector.
  ASSERT_EQ(first.has_value(), !c.notes.empty());
  if (first) {
    EXPECT_EQ(Shown(sandbox::check_config::SlipNote(*first)), c.notes.front());
  }
}

const char* const kMissingComma = "a comma is missing here, between two entries";
const char* const kEquals = "JSON puts a colon (:) between a key and its value, not =";
const char* const kCurly =
    "JSON's quotes are the straight \", not curly ones as a word processor writes";
const char* const kKey = "a key is a text in double quotes in JSON";

// Columns count bytes from 1, not characters: in the curly row each curly quote takes three bytes
// and the ü two, so the third slip stands at 23. A missing comma is noted right behind the value
// before it, at 1:8 after the 1 in column 7, not at the next key. A text with several bad
// backslashes gets one note, at the first. The comma before a closing brace is noted after the
// comment that follows it, 2:12 before 2:10.
INSTANTIATE_TEST_SUITE_P(
    Slips, ReadThroughSlips,
    ::testing::Values(
        SlipCase{"MissingCommaAtTheEndOfItsLine",
                 "{\"a\": 1\n \"b\": \"x\"}",
                 {{"a", 1}, {"b", "x"}},
                 {std::string("1:8: ") + kMissingComma}},
        SlipCase{"MissingCommaBetweenObjectsAndInALine",
                 "{\"a\": {\"x\": true} \"b\": [1 2]}",
                 {{"a", {{"x", true}}}, {"b", {1, 2}}},
                 {std::string("1:18: ") + kMissingComma, std::string("1:26: ") + kMissingComma}},
        SlipCase{"EqualsForAColonAndAfterIt",
                 "{\"a\" = 1, \"b\": = 2}",
                 {{"a", 1}, {"b", 2}},
                 {std::string("1:6: ") + kEquals, "1:16: this = after the colon is one too many"}},
        // A text a curly quote opens may end with a straight one, as typed after it.
        SlipCase{"CurlyQuotesAroundAKeyAndAText",
                 "{\xE2\x80\x9C"
                 "a\xE2\x80\x9D: \xE2\x80\x9C"
                 "Br\xC3\xBC\xE2\x80\x9D, \xE2\x80\x98"
                 "b\"\n:1}",
                 {{"a", "Br\xC3\xBC"}, {"b", 1}},
                 {std::string("1:2: ") + kCurly, std::string("1:11: ") + kCurly,
                  std::string("1:23: ") + kCurly}},
        SlipCase{"UnquotedKeysAndWords",
                 "{General: {Command: /imp, Group: Tamers and more , On: TRUE}}",
                 {{"General", {{"Command", "/imp"}, {"Group", "Tamers and more"}, {"On", true}}}},
                 {std::string("1:2: ") + kKey, std::string("1:12: ") + kKey,
                  "1:21: JSON knows no word /imp: a text is written in double quotes (\"/imp\"), "
                  "a setting that is on or off as true or false",
                  std::string("1:27: ") + kKey,
                  "1:34: JSON knows no word Tamers and more: a text is written in double quotes "
                  "(\"Tamers and more\"), a setting that is on or off as true or false",
                  std::string("1:52: ") + kKey,
                  "1:56: JSON writes true, false and null in small letters only"}},
        SlipCase{"YesNoOnOffAsTexts",
                 "{\"a\": yes, \"b\": Off}",
                 {{"a", "yes"}, {"b", "Off"}},
                 {"1:7: JSON writes a setting that is on or off as true or false, not yes",
                  "1:17: JSON writes a setting that is on or off as true or false, not Off"}},
        SlipCase{"BackslashesThatStartNoEscapeOnceAText",
                 "{\"a\": \"C:\\Servers\\Ark\\n\", \"b\": \"\\u00fc\\\\\"}",
                 {{"a", "C:\\Servers\\Ark\n"}, {"b", "\xC3\xBC\\"}},
                 {"1:10: in JSON a backslash starts an escape, and \\S is none"}},
        SlipCase{"CommentsAndCommasOfOld",
                 "{\"a\": 1, // one\n,\"b\": 'x', /* two */}",
                 {{"a", 1}, {"b", "x"}},
                 {"1:10: JSON has no comments", "2:1: this comma has no entry before it",
                  "2:7: JSON writes texts in double quotes (\"), not single quotes",
                  "2:12: JSON has no comments",
                  "2:10: JSON allows no comma after the last entry of an object or a list"}},
        // What no slip explains ends the reading; the text is left as it was from there on.
        SlipCase{"MissingColonEndsTheReading",
                 "{\"a\" = 1, \"b\" 2, \"c\" = 3}",
                 json::value_t::discarded,
                 {std::string("1:6: ") + kEquals}},
        // A second value is not a missing comma: the plugin reads the first and ignores the rest.
        SlipCase{
            "ASecondValueIsLeftAlone", "{\"a\": 1}\n{\"a\" = 2}", json::value_t::discarded, {}}),
    test_support::NameField());

// A file that is JSON has no slip: it is read through unchanged, whatever its spacing.
TEST(ReadThroughSlipsOfJson, LeavesItAsItIs) {
  // The fixed seed makes each run with the same standard library build the same files, so a
  // failure can be repeated.
  std::mt19937 random(20270103);
  // Gives a number from 0 to n - 1, so n must be at least 1.
  const auto pick = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  // The texts hold backslashes, quotes and a tab, which dump() has to escape, so correct escapes
  // are tested against being taken for slips.
  const std::vector<json> values = {true,  false, nullptr,         0,       -12.5e3,
                                    "x y", "",    "C:\\\\Servers", "\"q\"", "\xC3\xBC\t"};
  for (int round = 0; round < 500; ++round) {
    json file = json::object();
    // Counting down to and including 0 gives one to six keys, so the file is never an empty
    // object. An inner object can be empty, when its own pick gives 0.
    for (int key = pick(6); key >= 0; --key) {
      json inner = json::object();
      for (int member = pick(5); member > 0; --member) {
        // A name drawn twice overwrites its value, so an inner object may end with fewer members
        // than the loop has rounds, and never with a duplicate key.
        inner["k" + std::to_string(pick(9))] = values[pick(static_cast<int>(values.size()))];
      }
      file["K" + std::to_string(key)] =
          pick(3) == 0 ? json::array({inner, values[pick(static_cast<int>(values.size()))]})
                       : inner;
    }
    // The indent is -1, 0 or 1: all on one line, line breaks without indentation, or line breaks
    // with one space for each level.
    std::string text = file.dump(pick(3) - 1);
    // Half of the files get a UTF-8 byte order mark in front and a Windows line end behind; both
    // must come through unchanged, as the texts are compared byte for byte.
    if (pick(2) == 0) {
      text = "\xEF\xBB\xBF" + text + "\r\n";
    }
    const sandbox::check_config::ReadThrough read = sandbox::check_config::ReadThroughSlips(text);
    EXPECT_EQ(read.text, text);
    EXPECT_TRUE(read.notes.empty()) << text;
    EXPECT_FALSE(sandbox::check_config::FirstSlip(text).has_value()) << text;
  }
}

}  // namespace
