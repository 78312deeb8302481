#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/check_config/config_types.hpp"

// The slips of hand that make an owner's file no JSON although what was meant is plain: each is
// named to the owner once, where it stands, and read through as meant in the suggested file.
namespace sandbox::check_config {

enum class SlipKind {
  kComment,           // # ..., // ... or /* ... */
  kTrailingComma,     // a comma before } or ]
  kDoubledComma,      // a comma with no entry before it
  kMissingComma,      // two entries with nothing between them
  kEqualsForColon,    // "key" = value
  kEqualsAfterColon,  // "key": = value
  kSingleQuotes,      // 'Breeders'
  kCurlyQuotes,       // a word processor's “Breeders”
  kUnquotedKey,       // ImprintCommand: "/imprint"
  kUnquotedText,      // "ImprintCommand": /imprint
  kYesOrNo,           // "AllowAdultImprinting": yes
  kCapitalLiteral,    // True, FALSE, Null
  kLoneBackslash,     // "C:\Servers": a backslash that starts no escape
};

struct Slip {
  SlipKind kind;
  FilePosition at;  // of the slip itself: the place a missing comma belongs
  // The byte at which the JSON reader stops for it, at or after the slip.
  std::size_t reader_stops_at = 0;
  std::string word = {};  // the word written, where the note names it
};

// What to tell the owner about the slip, and what to write instead.
ConfigProblem SlipNote(const Slip& slip);

// The file's first slip, if the file has one before anything that no slip explains.
std::optional<Slip> FirstSlip(std::string_view text);

struct ReadThrough {
  // The text with every slip read as meant; the same lines, with what follows a value that
  // cannot be read through left as it was.
  std::string text;
  // A note on each slip, the first few of them and a count of the rest.
  std::vector<ConfigProblem> notes;
};

ReadThrough ReadThroughSlips(std::string_view text);

}  // namespace sandbox::check_config
