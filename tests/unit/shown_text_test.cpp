// Outside text on its way to a terminal or a record: what would act instead of showing is
// escaped, everything else is kept byte for byte, and JSON stays JSON that reads back the same.
#include "common/shown_text.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

using cradlebond::LineFeeds;
using cradlebond::QuotedInRecord;
using cradlebond::ShownText;

struct Case {
  std::string_view given;
  std::string_view shown;
};

TEST(ShownText, EscapesWhatATerminalActsOnAndKeepsTheRest) {
  const Case cases[] = {
      {"plain words", "plain words"},
      {"a\x1b[2Jb", "a\\u001B[2Jb"},  // ESC: a clear screen
      {"bell\a back\b cr\r tab\t", "bell\\u0007 back\\u0008 cr\\u000D tab\\u0009"},
      {"one\ntwo", "one\\u000Atwo"},  // a forged second line
      {std::string_view("nul\0end", 7), "nul\\u0000end"},
      {"del\x7f", "del\\u007F"},
      {"csi\xc2\x9b"
       "31m nel\xc2\x85",
       "csi\\u009B31m nel\\u0085"},      // C1 as UTF-8
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},  // U+00A0 is a character
      {"gnp.\xe2\x80\xae"
       "exe",
       "gnp.\\u202Eexe"},  // right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xac", "\\u202A\\u202C"},
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},          // isolates
      {"\xe2\x80\xa9\xe2\x81\xa5", "\xe2\x80\xa9\xe2\x81\xa5"},  // neighbours kept
      {"J\xc3\xbcrgen \xf0\x9f\xa6\x96", "J\xc3\xbcrgen \xf0\x9f\xa6\x96"},
      {"raw\x9b"
       "c1",
       "raw\\x9Bc1"},  // a lone 8-bit CSI
      {"\xc0\xaf overlong", "\\xC0\\xAF overlong"},
      {"\xed\xa0\x80 surrogate", "\\xED\\xA0\\x80 surrogate"},
      {"cut \xe2\x82", "cut \\xE2\\x82"},  // a sequence cut short
      {"\xff\xfe", "\\xFF\\xFE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownText(c.given), c.shown) << "given " << ::testing::PrintToString(c.given);
  }
}

TEST(ShownText, JsonTextKeepsItsLinesAndReadsBackTheSame) {
  const nlohmann::json value = {{"text", "del\x7f c1\xc2\x9b rlo\xe2\x80\xae esc\x1b nl\n"},
                                {"list", {1, 2}}};
  const std::string shown = ShownText(value.dump(2), LineFeeds::kKept);
  EXPECT_EQ(shown.find_first_of("\x1b\x7f"), std::string::npos);
  EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(shown.find("\xe2\x80\xae"), std::string::npos);
  EXPECT_NE(shown.find('\n'), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(shown), value);
}

TEST(QuotedInRecord, KeepsShortTextWholeAndCutsLongTextAtACharacter) {
  EXPECT_EQ(QuotedInRecord("short\x1b"), "short\\u001B");
  const std::string exact(cradlebond::kQuotedRecordBytes, 'x');
  EXPECT_EQ(QuotedInRecord(exact), exact);
  // A two-byte character across the limit is left out whole, never split.
  const std::string across =
      std::string(cradlebond::kQuotedRecordBytes - 1, 'x') + "\xc3\xbc" + std::string(1000, 'y');
  EXPECT_EQ(QuotedInRecord(across),
            std::string(cradlebond::kQuotedRecordBytes - 1, 'x') + " [... 1002 more bytes cut]");
  // Escaping comes after the cut: a text of controls stays within a bounded record.
  const std::string controls(4 * 1024 * 1024, '\x1b');
  const std::string quoted = QuotedInRecord(controls);
  EXPECT_LT(quoted.size(), 6 * cradlebond::kQuotedRecordBytes + 64);
  EXPECT_EQ(quoted.find('\x1b'), std::string::npos);
}

}  // namespace
