/*
 * Finds the characters of a word that a reader would not see, describes them and writes them out
 * as escapes. Decode takes the word apart, ClassOf looks each code point up in the sorted table of
 * ranges, and Unseen decides from the class and from what stood before. FirstUnseenCharacter stops
 * at the first hit, whose result DescribedCharacter puts into words; WithUnseenEscaped runs over
 * the whole word instead. Both scans carry the same flag and must start it as true, since a
 * combining mark at the very start has nothing to sit on.
 */
#include "config/character_classes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/shown_text.hpp"

namespace cradlebond {
namespace {

// Both ends belong to the range, and a single code point has them equal, as {0x00AD, 0x00AD}.
// Ranges must not overlap, since ClassOf looks at one row only: U+034F is ignorable in the middle
// of a run of marks, so that run takes three rows, 0x0300 to 0x034E, 0x034F alone, and 0x0350 to
// 0x036F.
struct ClassRange {
  char32_t first;
  char32_t last;
  CharacterClass character_class;
};

// Short names for the rows of the table. kSeen has none because no row carries it: ClassOf gives
// it for whatever falls into a gap.
constexpr CharacterClass kSpace = CharacterClass::kSpace;
constexpr CharacterClass kSeparator = CharacterClass::kSeparator;
constexpr CharacterClass kControl = CharacterClass::kControl;
constexpr CharacterClass kFormat = CharacterClass::kFormat;
constexpr CharacterClass kIgnorable = CharacterClass::kIgnorable;
constexpr CharacterClass kBlankSymbol = CharacterClass::kBlankSymbol;
constexpr CharacterClass kMark = CharacterClass::kMark;

// Every code point of a class other than kSeen, sorted; what lies between is kSeen. Written from
// the Unicode Character Database of Unicode 15.0; CharacterClasses.MatchUnicode checks every code
// point against the system's ICU and prints the table anew when they differ.
constexpr ClassRange kClassRanges[] = {
    {0x0000, 0x001F, kControl},     {0x0020, 0x0020, kSpace},       {0x007F, 0x009F, kControl},
    {0x00A0, 0x00A0, kSpace},       {0x00AD, 0x00AD, kFormat},      {0x0300, 0x034E, kMark},
    {0x034F, 0x034F, kIgnorable},   {0x0350, 0x036F, kMark},        {0x0483, 0x0489, kMark},
    {0x0591, 0x05BD, kMark},        {0x05BF, 0x05BF, kMark},        {0x05C1, 0x05C2, kMark},
    {0x05C4, 0x05C5, kMark},        {0x05C7, 0x05C7, kMark},        {0x0600, 0x0605, kFormat},
    {0x0610, 0x061A, kMark},        {0x061C, 0x061C, kFormat},      {0x064B, 0x065F, kMark},
    {0x0670, 0x0670, kMark},        {0x06D6, 0x06DC, kMark},        {0x06DD, 0x06DD, kFormat},
    {0x06DF, 0x06E4, kMark},        {0x06E7, 0x06E8, kMark},        {0x06EA, 0x06ED, kMark},
    {0x070F, 0x070F, kFormat},      {0x0711, 0x0711, kMark},        {0x0730, 0x074A, kMark},
    {0x07A6, 0x07B0, kMark},        {0x07EB, 0x07F3, kMark},        {0x07FD, 0x07FD, kMark},
    {0x0816, 0x0819, kMark},        {0x081B, 0x0823, kMark},        {0x0825, 0x0827, kMark},
    {0x0829, 0x082D, kMark},        {0x0859, 0x085B, kMark},        {0x0890, 0x0891, kFormat},
    {0x0898, 0x089F, kMark},        {0x08CA, 0x08E1, kMark},        {0x08E2, 0x08E2, kFormat},
    {0x08E3, 0x0903, kMark},        {0x093A, 0x093C, kMark},        {0x093E, 0x094F, kMark},
    {0x0951, 0x0957, kMark},        {0x0962, 0x0963, kMark},        {0x0981, 0x0983, kMark},
    {0x09BC, 0x09BC, kMark},        {0x09BE, 0x09C4, kMark},        {0x09C7, 0x09C8, kMark},
    {0x09CB, 0x09CD, kMark},        {0x09D7, 0x09D7, kMark},        {0x09E2, 0x09E3, kMark},
    {0x09FE, 0x09FE, kMark},        {0x0A01, 0x0A03, kMark},        {0x0A3C, 0x0A3C, kMark},
    {0x0A3E, 0x0A42, kMark},        {0x0A47, 0x0A48, kMark},        {0x0A4B, 0x0A4D, kMark},
    {0x0A51, 0x0A51, kMark},        {0x0A70, 0x0A71, kMark},        {0x0A75, 0x0A75, kMark},
    {0x0A81, 0x0A83, kMark},        {0x0ABC, 0x0ABC, kMark},        {0x0ABE, 0x0AC5, kMark},
    {0x0AC7, 0x0AC9, kMark},        {0x0ACB, 0x0ACD, kMark},        {0x0AE2, 0x0AE3, kMark},
    {0x0AFA, 0x0AFF, kMark},        {0x0B01, 0x0B03, kMark},        {0x0B3C, 0x0B3C, kMark},
    {0x0B3E, 0x0B44, kMark},        {0x0B47, 0x0B48, kMark},        {0x0B4B, 0x0B4D, kMark},
    {0x0B55, 0x0B57, kMark},        {0x0B62, 0x0B63, kMark},        {0x0B82, 0x0B82, kMark},
    {0x0BBE, 0x0BC2, kMark},        {0x0BC6, 0x0BC8, kMark},        {0x0BCA, 0x0BCD, kMark},
    {0x0BD7, 0x0BD7, kMark},        {0x0C00, 0x0C04, kMark},        {0x0C3C, 0x0C3C, kMark},
    {0x0C3E, 0x0C44, kMark},        {0x0C46, 0x0C48, kMark},        {0x0C4A, 0x0C4D, kMark},
    {0x0C55, 0x0C56, kMark},        {0x0C62, 0x0C63, kMark},        {0x0C81, 0x0C83, kMark},
    {0x0CBC, 0x0CBC, kMark},        {0x0CBE, 0x0CC4, kMark},        {0x0CC6, 0x0CC8, kMark},
    {0x0CCA, 0x0CCD, kMark},        {0x0CD5, 0x0CD6, kMark},        {0x0CE2, 0x0CE3, kMark},
    {0x0CF3, 0x0CF3, kMark},        {0x0D00, 0x0D03, kMark},        {0x0D3B, 0x0D3C, kMark},
    {0x0D3E, 0x0D44, kMark},        {0x0D46, 0x0D48, kMark},        {0x0D4A, 0x0D4D, kMark},
    {0x0D57, 0x0D57, kMark},        {0x0D62, 0x0D63, kMark},        {0x0D81, 0x0D83, kMark},
    {0x0DCA, 0x0DCA, kMark},        {0x0DCF, 0x0DD4, kMark},        {0x0DD6, 0x0DD6, kMark},
    {0x0DD8, 0x0DDF, kMark},        {0x0DF2, 0x0DF3, kMark},        {0x0E31, 0x0E31, kMark},
    {0x0E34, 0x0E3A, kMark},        {0x0E47, 0x0E4E, kMark},        {0x0EB1, 0x0EB1, kMark},
    {0x0EB4, 0x0EBC, kMark},        {0x0EC8, 0x0ECE, kMark},        {0x0F18, 0x0F19, kMark},
    {0x0F35, 0x0F35, kMark},        {0x0F37, 0x0F37, kMark},        {0x0F39, 0x0F39, kMark},
    {0x0F3E, 0x0F3F, kMark},        {0x0F71, 0x0F84, kMark},        {0x0F86, 0x0F87, kMark},
    {0x0F8D, 0x0F97, kMark},        {0x0F99, 0x0FBC, kMark},        {0x0FC6, 0x0FC6, kMark},
    {0x102B, 0x103E, kMark},        {0x1056, 0x1059, kMark},        {0x105E, 0x1060, kMark},
    {0x1062, 0x1064, kMark},        {0x1067, 0x106D, kMark},        {0x1071, 0x1074, kMark},
    {0x1082, 0x108D, kMark},        {0x108F, 0x108F, kMark},        {0x109A, 0x109D, kMark},
    {0x115F, 0x1160, kIgnorable},   {0x135D, 0x135F, kMark},        {0x1680, 0x1680, kSpace},
    {0x1712, 0x1715, kMark},        {0x1732, 0x1734, kMark},        {0x1752, 0x1753, kMark},
    {0x1772, 0x1773, kMark},        {0x17B4, 0x17B5, kIgnorable},   {0x17B6, 0x17D3, kMark},
    {0x17DD, 0x17DD, kMark},        {0x180B, 0x180D, kIgnorable},   {0x180E, 0x180E, kFormat},
    {0x180F, 0x180F, kIgnorable},   {0x1885, 0x1886, kMark},        {0x18A9, 0x18A9, kMark},
    {0x1920, 0x192B, kMark},        {0x1930, 0x193B, kMark},        {0x1A17, 0x1A1B, kMark},
    {0x1A55, 0x1A5E, kMark},        {0x1A60, 0x1A7C, kMark},        {0x1A7F, 0x1A7F, kMark},
    {0x1AB0, 0x1ACE, kMark},        {0x1B00, 0x1B04, kMark},        {0x1B34, 0x1B44, kMark},
    {0x1B6B, 0x1B73, kMark},        {0x1B80, 0x1B82, kMark},        {0x1BA1, 0x1BAD, kMark},
    {0x1BE6, 0x1BF3, kMark},        {0x1C24, 0x1C37, kMark},        {0x1CD0, 0x1CD2, kMark},
    {0x1CD4, 0x1CE8, kMark},        {0x1CED, 0x1CED, kMark},        {0x1CF4, 0x1CF4, kMark},
    {0x1CF7, 0x1CF9, kMark},        {0x1DC0, 0x1DFF, kMark},        {0x2000, 0x200A, kSpace},
    {0x200B, 0x200F, kFormat},      {0x2028, 0x2029, kSeparator},   {0x202A, 0x202E, kFormat},
    {0x202F, 0x202F, kSpace},       {0x205F, 0x205F, kSpace},       {0x2060, 0x2064, kFormat},
    {0x2065, 0x2065, kIgnorable},   {0x2066, 0x206F, kFormat},      {0x20D0, 0x20F0, kMark},
    {0x2800, 0x2800, kBlankSymbol}, {0x2CEF, 0x2CF1, kMark},        {0x2D7F, 0x2D7F, kMark},
    {0x2DE0, 0x2DFF, kMark},        {0x3000, 0x3000, kSpace},       {0x302A, 0x302F, kMark},
    {0x3099, 0x309A, kMark},        {0x3164, 0x3164, kIgnorable},   {0xA66F, 0xA672, kMark},
    {0xA674, 0xA67D, kMark},        {0xA69E, 0xA69F, kMark},        {0xA6F0, 0xA6F1, kMark},
    {0xA802, 0xA802, kMark},        {0xA806, 0xA806, kMark},        {0xA80B, 0xA80B, kMark},
    {0xA823, 0xA827, kMark},        {0xA82C, 0xA82C, kMark},        {0xA880, 0xA881, kMark},
    {0xA8B4, 0xA8C5, kMark},        {0xA8E0, 0xA8F1, kMark},        {0xA8FF, 0xA8FF, kMark},
    {0xA926, 0xA92D, kMark},        {0xA947, 0xA953, kMark},        {0xA980, 0xA983, kMark},
    {0xA9B3, 0xA9C0, kMark},        {0xA9E5, 0xA9E5, kMark},        {0xAA29, 0xAA36, kMark},
    {0xAA43, 0xAA43, kMark},        {0xAA4C, 0xAA4D, kMark},        {0xAA7B, 0xAA7D, kMark},
    {0xAAB0, 0xAAB0, kMark},        {0xAAB2, 0xAAB4, kMark},        {0xAAB7, 0xAAB8, kMark},
    {0xAABE, 0xAABF, kMark},        {0xAAC1, 0xAAC1, kMark},        {0xAAEB, 0xAAEF, kMark},
    {0xAAF5, 0xAAF6, kMark},        {0xABE3, 0xABEA, kMark},        {0xABEC, 0xABED, kMark},
    {0xFB1E, 0xFB1E, kMark},        {0xFE00, 0xFE0F, kIgnorable},   {0xFE20, 0xFE2F, kMark},
    {0xFEFF, 0xFEFF, kFormat},      {0xFFA0, 0xFFA0, kIgnorable},   {0xFFF0, 0xFFF8, kIgnorable},
    {0xFFF9, 0xFFFB, kFormat},      {0xFFFC, 0xFFFC, kBlankSymbol}, {0x101FD, 0x101FD, kMark},
    {0x102E0, 0x102E0, kMark},      {0x10376, 0x1037A, kMark},      {0x10A01, 0x10A03, kMark},
    {0x10A05, 0x10A06, kMark},      {0x10A0C, 0x10A0F, kMark},      {0x10A38, 0x10A3A, kMark},
    {0x10A3F, 0x10A3F, kMark},      {0x10AE5, 0x10AE6, kMark},      {0x10D24, 0x10D27, kMark},
    {0x10EAB, 0x10EAC, kMark},      {0x10EFD, 0x10EFF, kMark},      {0x10F46, 0x10F50, kMark},
    {0x10F82, 0x10F85, kMark},      {0x11000, 0x11002, kMark},      {0x11038, 0x11046, kMark},
    {0x11070, 0x11070, kMark},      {0x11073, 0x11074, kMark},      {0x1107F, 0x11082, kMark},
    {0x110B0, 0x110BA, kMark},      {0x110BD, 0x110BD, kFormat},    {0x110C2, 0x110C2, kMark},
    {0x110CD, 0x110CD, kFormat},    {0x11100, 0x11102, kMark},      {0x11127, 0x11134, kMark},
    {0x11145, 0x11146, kMark},      {0x11173, 0x11173, kMark},      {0x11180, 0x11182, kMark},
    {0x111B3, 0x111C0, kMark},      {0x111C9, 0x111CC, kMark},      {0x111CE, 0x111CF, kMark},
    {0x1122C, 0x11237, kMark},      {0x1123E, 0x1123E, kMark},      {0x11241, 0x11241, kMark},
    {0x112DF, 0x112EA, kMark},      {0x11300, 0x11303, kMark},      {0x1133B, 0x1133C, kMark},
    {0x1133E, 0x11344, kMark},      {0x11347, 0x11348, kMark},      {0x1134B, 0x1134D, kMark},
    {0x11357, 0x11357, kMark},      {0x11362, 0x11363, kMark},      {0x11366, 0x1136C, kMark},
    {0x11370, 0x11374, kMark},      {0x11435, 0x11446, kMark},      {0x1145E, 0x1145E, kMark},
    {0x114B0, 0x114C3, kMark},      {0x115AF, 0x115B5, kMark},      {0x115B8, 0x115C0, kMark},
    {0x115DC, 0x115DD, kMark},      {0x11630, 0x11640, kMark},      {0x116AB, 0x116B7, kMark},
    {0x1171D, 0x1172B, kMark},      {0x1182C, 0x1183A, kMark},      {0x11930, 0x11935, kMark},
    {0x11937, 0x11938, kMark},      {0x1193B, 0x1193E, kMark},      {0x11940, 0x11940, kMark},
    {0x11942, 0x11943, kMark},      {0x119D1, 0x119D7, kMark},      {0x119DA, 0x119E0, kMark},
    {0x119E4, 0x119E4, kMark},      {0x11A01, 0x11A0A, kMark},      {0x11A33, 0x11A39, kMark},
    {0x11A3B, 0x11A3E, kMark},      {0x11A47, 0x11A47, kMark},      {0x11A51, 0x11A5B, kMark},
    {0x11A8A, 0x11A99, kMark},      {0x11C2F, 0x11C36, kMark},      {0x11C38, 0x11C3F, kMark},
    {0x11C92, 0x11CA7, kMark},      {0x11CA9, 0x11CB6, kMark},      {0x11D31, 0x11D36, kMark},
    {0x11D3A, 0x11D3A, kMark},      {0x11D3C, 0x11D3D, kMark},      {0x11D3F, 0x11D45, kMark},
    {0x11D47, 0x11D47, kMark},      {0x11D8A, 0x11D8E, kMark},      {0x11D90, 0x11D91, kMark},
    {0x11D93, 0x11D97, kMark},      {0x11EF3, 0x11EF6, kMark},      {0x11F00, 0x11F01, kMark},
    {0x11F03, 0x11F03, kMark},      {0x11F34, 0x11F3A, kMark},      {0x11F3E, 0x11F42, kMark},
    {0x13430, 0x1343F, kFormat},    {0x13440, 0x13440, kMark},      {0x13447, 0x13455, kMark},
    {0x16AF0, 0x16AF4, kMark},      {0x16B30, 0x16B36, kMark},      {0x16F4F, 0x16F4F, kMark},
    {0x16F51, 0x16F87, kMark},      {0x16F8F, 0x16F92, kMark},      {0x16FE4, 0x16FE4, kMark},
    {0x16FF0, 0x16FF1, kMark},      {0x1BC9D, 0x1BC9E, kMark},      {0x1BCA0, 0x1BCA3, kFormat},
    {0x1CF00, 0x1CF2D, kMark},      {0x1CF30, 0x1CF46, kMark},      {0x1D165, 0x1D169, kMark},
    {0x1D16D, 0x1D172, kMark},      {0x1D173, 0x1D17A, kFormat},    {0x1D17B, 0x1D182, kMark},
    {0x1D185, 0x1D18B, kMark},      {0x1D1AA, 0x1D1AD, kMark},      {0x1D242, 0x1D244, kMark},
    {0x1DA00, 0x1DA36, kMark},      {0x1DA3B, 0x1DA6C, kMark},      {0x1DA75, 0x1DA75, kMark},
    {0x1DA84, 0x1DA84, kMark},      {0x1DA9B, 0x1DA9F, kMark},      {0x1DAA1, 0x1DAAF, kMark},
    {0x1E000, 0x1E006, kMark},      {0x1E008, 0x1E018, kMark},      {0x1E01B, 0x1E021, kMark},
    {0x1E023, 0x1E024, kMark},      {0x1E026, 0x1E02A, kMark},      {0x1E08F, 0x1E08F, kMark},
    {0x1E130, 0x1E136, kMark},      {0x1E2AE, 0x1E2AE, kMark},      {0x1E2EC, 0x1E2EF, kMark},
    {0x1E4EC, 0x1E4EF, kMark},      {0x1E8D0, 0x1E8D6, kMark},      {0x1E944, 0x1E94A, kMark},
    {0xE0000, 0xE0000, kIgnorable}, {0xE0001, 0xE0001, kFormat},    {0xE0002, 0xE001F, kIgnorable},
    {0xE0020, 0xE007F, kFormat},    {0xE0080, 0xE0FFF, kIgnorable},
};

// The binary search in ClassOf gives wrong classes on a table out of order, so the build stops
// when a row ends before the row in front of it begins. is_sorted passes the later row as `a`:
// with {0x0020, 0x0020} put before {0x0000, 0x001F}, 0x001F < 0x0020 holds and the assertion
// fails.
static_assert(std::is_sorted(std::begin(kClassRanges), std::end(kClassRanges),
                             [](const ClassRange& a, const ClassRange& b) {
                               return a.last < b.first;
                             }));

// The code point of the UTF-8 sequence at `at`, and the byte after it; a byte that starts no
// well-formed one stands for itself, as the escaping of records writes it.
char32_t Decode(std::string_view text, std::size_t& at) {
  // `at` must be inside the text, which the callers' loop conditions see to.
  const std::size_t length = Utf8SequenceLength(text, at);
  if (length == 0) {
    // Bytes below 0x80 are sequences of length 1, so only 0x80 to 0xFF get here, and each is then
    // classed as U+0080 to U+00FF: a stray 0x85 counts as a control, a stray 0xFF as seen. The
    // cast matters where char is signed, since a negative value would become a huge code point
    // beyond the table. Moving on by a single byte lets the next one be tried as a start of its
    // own.
    return static_cast<unsigned char>(text[at++]);
  }
  const char32_t code_point = DecodedUtf8(text.substr(at, length));
  at += length;
  return code_point;
}

// A mark is drawn on the character before it, so it counts as unseen only when that one is unseen
// or absent; every other class but kSeen counts wherever it stands. U+0301 after "e" is seen,
// while U+0301 after U+200B is not.
bool Unseen(CharacterClass character_class, bool after_unseen) {
  return character_class != CharacterClass::kSeen &&
         (character_class != CharacterClass::kMark || after_unseen);
}

// The phrase for a character that a scan has already found unseen, which is why a mark can be said
// to have nothing to combine with. The switch has no default label, so a compiler can warn when a
// class is added without a phrase. The texts are literals and stay valid for good.
const char* Kind(char32_t code_point, CharacterClass character_class) {
  switch (character_class) {
    case CharacterClass::kSpace:
      // U+00A0 or U+3000 can pass for the plain space on a screen, so the phrase tells them apart.
      return code_point == U' ' ? "a space" : "a space of another kind";
    case CharacterClass::kSeparator:
      return "a line or paragraph separator";
    case CharacterClass::kControl:
      // U+0085 is the C1 control for a next line and is named with line feed and carriage return;
      // a stray byte 0x85 gets the same phrase, as Decode gives it the same value. The other
      // controls share the last phrase.
      return code_point == U'\t' ? "a tab"
             : code_point == U'\n' || code_point == U'\r' || code_point == 0x85
                 ? "a line break"
                 : "a control character";
    case CharacterClass::kFormat:
      return "a format character that does not show";
    case CharacterClass::kIgnorable:
      return "a character that does not show";
    case CharacterClass::kBlankSymbol:
      return "a symbol that shows as a blank or a box";
    case CharacterClass::kMark:
      return "a combining mark with nothing to combine with";
    // FirstUnseenCharacter never returns this class; the general phrase below covers a value put
    // together by other means.
    case CharacterClass::kSeen:
      break;
  }
  return "a character";
}

void AppendEscape(std::string& out, char32_t code_point) {
  if (code_point < 0x10000U) {
    out += fmt::format("\\u{:04X}", static_cast<unsigned>(code_point));
    return;
  }
  // JSON writes a character beyond the first plane as its two UTF-16 units.
  const char32_t offset = code_point - 0x10000U;
  out += fmt::format("\\u{:04X}\\u{:04X}", static_cast<unsigned>(0xD800U + (offset >> 10U)),
                     static_cast<unsigned>(0xDC00U + (offset & 0x3FFU)));
}

}  // namespace

CharacterClass ClassOf(char32_t code_point) {
  // Finds the first row that does not end before the code point, the only one that can hold it.
  // For U+0041 that is {0x007F, 0x009F}, which begins later, so the answer is kSeen; for U+0085 it
  // is the same row, which holds it, so the answer is kControl.
  const auto* range =
      std::lower_bound(std::begin(kClassRanges), std::end(kClassRanges), code_point,
                       [](const ClassRange& r, char32_t wanted) { return r.last < wanted; });
  // The test for the end has to come first: above U+E0FFF the search finds no row, and there is
  // nothing to read `first` from.
  return range != std::end(kClassRanges) && range->first <= code_point ? range->character_class
                                                                       : CharacterClass::kSeen;
}

// Gives nothing for an empty word or one in which every character shows. A plain space is reported
// like any other unseen character, so a caller that allows spaces inside a word has to deal with
// that itself.
std::optional<UnseenCharacter> FirstUnseenCharacter(std::string_view word) {
  bool after_unseen = true;  // nothing before the first character
  std::size_t number = 0;
  for (std::size_t at = 0; at < word.size();) {
    const char32_t code_point = Decode(word, at);
    const CharacterClass character_class = ClassOf(code_point);
    // Counts characters from 1, not bytes: in C3 A9 09 the tab is number 2, though it is the third
    // byte. A stray byte counts as one character.
    ++number;
    if (Unseen(character_class, after_unseen)) {
      return UnseenCharacter{code_point, number, character_class};
    }
    // Getting here means that this character was seen, since an unseen one has returned. From now
    // on a mark always has something to sit on, so in this scan only a mark at the very start is
    // reported.
    after_unseen = false;
  }
  return std::nullopt;
}

std::string DescribedCharacter(const UnseenCharacter& character) {
  // Four digits are the least, not the most: a tab gives "U+0009, a tab", while U+E0001 keeps all
  // its five digits.
  return fmt::format("U+{:04X}, {}", static_cast<unsigned>(character.code_point),
                     Kind(character.code_point, character.character_class));
}

std::string WithUnseenEscaped(std::string_view word) {
  std::string out;
  bool after_unseen = true;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t start = at;
    const char32_t code_point = Decode(word, at);
    // The new value is both the verdict on this character and the state for the next, so unseen
    // characters chain: of two marks at the start, the first is unseen and thereby makes the
    // second unseen too. A plain space also sets it, though it is copied below, so a mark after a
    // space is escaped.
    after_unseen = Unseen(ClassOf(code_point), after_unseen);
    // A space shows between the quotes a record puts the text in.
    if (after_unseen && code_point != U' ') {
      AppendEscape(out, code_point);
    } else {
      // Copies the bytes of the word rather than encoding the code point again, so a stray byte
      // that counts as seen, such as 0xFF, stays that one byte and is not turned into the two
      // bytes of U+00FF.
      out.append(word.substr(start, at - start));
    }
  }
  return out;
}

}  // namespace cradlebond
