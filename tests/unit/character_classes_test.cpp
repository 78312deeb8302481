// The plugin's table of what does not show, against the system's ICU, for every code point; and
// how a word is judged with it.
#include "config/character_classes.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <string>

namespace {

using cradlebond::CharacterClass;

// The rule the table is written from.
CharacterClass IcuClass(char32_t code_point) {
  // UChar32 is signed, but the callers here pass at most 0x10FFFF, so the cast changes no value.
  const auto c = static_cast<UChar32>(code_point);
  // The general category goes first. U+200B, for example, is both a format character and default
  // ignorable, and it must come out as kFormat.
  switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
      return CharacterClass::kSpace;
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return CharacterClass::kSeparator;
    case U_CONTROL_CHAR:
      return CharacterClass::kControl;
    case U_FORMAT_CHAR:
      return CharacterClass::kFormat;
    default:
      break;
  }
  // Asked before the marks: a variation selector such as U+FE0F is a nonspacing mark and default
  // ignorable, and counts as kIgnorable because this test comes first.
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0) {
    return CharacterClass::kIgnorable;
  }
  // Of category So, so named by hand: they stand for no character at all.
  if (code_point == 0x2800 || code_point == 0xFFFC) {
    return CharacterClass::kBlankSymbol;
  }
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      return CharacterClass::kMark;
    default:
      return CharacterClass::kSeen;
  }
}

// Spells the enumerators as source code, so that the rows IcuTable prints can be pasted into the
// table.
const char* RowName(CharacterClass character_class) {
  switch (character_class) {
    case CharacterClass::kSpace:
      return "kSpace";
    case CharacterClass::kSeparator:
      return "kSeparator";
    case CharacterClass::kControl:
      return "kControl";
    case CharacterClass::kFormat:
      return "kFormat";
    case CharacterClass::kIgnorable:
      return "kIgnorable";
    case CharacterClass::kBlankSymbol:
      return "kBlankSymbol";
    case CharacterClass::kMark:
      return "kMark";
    case CharacterClass::kSeen:
      break;
  }
  return "kSeen";
}

// The table of src/config/character_classes.cpp as ICU has it, to put in its place.
std::string IcuTable() {
  std::string table;
  // One run of equal class is open at a time, from first to the code point before c. Runs of kSeen
  // give no row.
  CharacterClass current = CharacterClass::kSeen;
  char32_t first = 0;
  // Goes one step past the last code point. That step counts as kSeen without asking ICU, and
  // closes a run that reaches 0x10FFFF.
  for (char32_t c = 0; c <= 0x110000; ++c) {
    const CharacterClass next = c <= 0x10FFFF ? IcuClass(c) : CharacterClass::kSeen;
    if (next == current) {
      continue;
    }
    if (current != CharacterClass::kSeen) {
      char row[64];
      // The run ends at c - 1, since c already has the next class. The space is a run of one:
      // opened at 0x20 and closed when c is 0x21, it gives {0x0020, 0x0020, kSpace}.
      std::snprintf(row, sizeof row, "    {0x%04X, 0x%04X, %s},\n", static_cast<unsigned>(first),
                    static_cast<unsigned>(c - 1), RowName(current));
      table += row;
    }
    current = next;
    first = c;
  }
  return table;
}

// Counts the differences instead of expecting each code point, so that a mismatch is one failure
// carrying the whole new table. gtest evaluates the streamed text only on failure, so IcuTable's
// second walk costs nothing otherwise.
TEST(CharacterClasses, MatchUnicode) {
  std::size_t differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    differences += cradlebond::ClassOf(c) != IcuClass(c) ? 1 : 0;
  }
  EXPECT_EQ(differences, 0U) << "ICU " << U_ICU_VERSION << " (Unicode " << U_UNICODE_VERSION
                             << ") has this table:\n"
                             << IcuTable();
}

struct WordCase {
  const char* name;
  const char* word;
  // Counts characters from 1, not bytes: in "/imp " the space is number 5, and it is reported
  // before the mark that follows it.
  std::size_t number;  // of the first unseen character; 0 for none
  char32_t code_point;
};

class UnseenInWord : public testing::TestWithParam<WordCase> {};

TEST_P(UnseenInWord, FindsTheFirst) {
  const WordCase& c = GetParam();
  const auto unseen = cradlebond::FirstUnseenCharacter(c.word);
  if (c.number == 0) {
    EXPECT_FALSE(unseen) << c.word;
    return;
  }
  // Stops the case here when nothing was found, since the lines below read through the optional.
  ASSERT_TRUE(unseen) << c.word;
  EXPECT_EQ(unseen->number, c.number);
  EXPECT_EQ(static_cast<unsigned>(unseen->code_point), static_cast<unsigned>(c.code_point));
}

// A mark shows on the character it follows; with nothing before it, or only what does not show,
// it stands alone and does not.
INSTANTIATE_TEST_SUITE_P(
    Words, UnseenInWord,
    testing::Values(WordCase{"plain", "/imprint", 0, 0},
                    WordCase{"accented", "/impr\xC3\xADnt", 0, 0},
                    WordCase{"combined_accent", "/impri\xCC\x81nt", 0, 0},
                    WordCase{"mark_first", "\xCC\x81/imprint", 1, 0x0301},
                    WordCase{"mark_after_space", "/imp \xCC\x81rint", 5, 0x20},
                    WordCase{"mark_after_zero_width", "/\xE2\x80\x8B\xCC\x81imprint", 2, 0x200B},
                    WordCase{"second_plane_tag", "/imp\xF3\xA0\x80\x81", 5, 0xE0001},
                    WordCase{"han", "/\xE5\x8D\xB0", 0, 0}),
    [](const testing::TestParamInfo<WordCase>& tested) { return std::string(tested.param.name); });

TEST(UnseenInWord, MarkWithNothingBeforeIt) {
  const auto unseen = cradlebond::FirstUnseenCharacter("\xCC\x81");
  ASSERT_TRUE(unseen);
  EXPECT_EQ(unseen->character_class, CharacterClass::kMark);
  EXPECT_EQ(cradlebond::DescribedCharacter(*unseen),
            "U+0301, a combining mark with nothing to combine with");
}

TEST(UnseenInWord, EscapedAsTheFileWouldWriteIt) {
  EXPECT_EQ(cradlebond::WithUnseenEscaped("/imp\xE2\x80\x8Brint"), "/imp\\u200Brint");
  EXPECT_EQ(cradlebond::WithUnseenEscaped("\xCC\x81/impri\xCC\x81nt"), "\\u0301/impri\xCC\x81nt");
  // Outside the basic plane the escape is a surrogate pair, as in JSON: 0xE0001 less 0x10000 is
  // 0xD0001, whose upper bits 0x340 give DB40 and whose lower ten bits, 1, give DC01.
  EXPECT_EQ(cradlebond::WithUnseenEscaped("/imp\xF3\xA0\x80\x81"), "/imp\\uDB40\\uDC01");
  EXPECT_EQ(cradlebond::WithUnseenEscaped("/imp\t"), "/imp\\u0009");
}

}  // namespace
