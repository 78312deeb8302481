// The texts of the records the plugin writes about its configuration file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/read_config.hpp"
#include "config/settings.hpp"

namespace {

// The expected messages below are built from this one path, so they check that the path passed in
// comes back in each text.
constexpr const char* kPath = "/srv/ark/ArkApi/Plugins/Cradlebond/config.json";
const std::string kStart =
    std::string("Cradlebond did not start: cannot use the configuration file ") + kPath + ": ";

// One row for the failure record. The expected output is the fixed start, then `kept`, then
// `mark`, so a row states only what its input changes.
struct Cut {
  const char* name;
  std::string what;
  // Holds the "while reading ..." prefix too when the row has a setting, and the escaped form of
  // any byte that is rewritten.
  std::string kept;  // of `what`
  std::string mark;  // after it; empty when nothing is cut
  // Rows that leave this empty expect no "while reading" prefix at all.
  const char* setting = "";
};

// The limit is 4096 bytes of the input, counted before escaping. In the continuation-byte row,
// 4100 bytes go in and the cut backs up three bytes from 4096 to 4093; the three stray bytes kept
// print as twelve characters, yet the mark counts the 7 raw bytes dropped.
TEST(ConfigFailureRecord, KeepsTheStartOfALongTextAndMarksTheCut) {
  const std::string limit(4096, 'a');
  // Three bytes long, so after 4095 letters it straddles the limit and is dropped whole: 3 bytes
  // plus the "z" give the 4 in the mark. After 4093 letters it ends exactly at 4096 and stays.
  const std::string euro = "\xE2\x82\xAC";
  const std::vector<Cut> cuts = {
      {"a short text stays whole", "[json.exception.type_error.302] type must be boolean",
       "[json.exception.type_error.302] type must be boolean", ""},
      {"an empty text", "", "", ""},
      {"the setting being read comes first", "[json.exception.type_error.302] type must be string",
       "while reading General.AllowedGroup: [json.exception.type_error.302] type must be string",
       "", "General.AllowedGroup"},
      // The cut counts the reader's text only: what comes before it is short.
      {"a long text of a setting", std::string(4097, 'x'),
       "while reading General.ImprintCommand: " + std::string(4096, 'x'), " [... 1 more bytes cut]",
       "General.ImprintCommand"},
      {"exactly the limit stays whole", limit, limit, ""},
      {"one byte over", limit + "b", limit, " [... 1 more bytes cut]"},
      {"ten megabytes", std::string(10'000'000, 'x'), std::string(4096, 'x'),
       " [... 9995904 more bytes cut]"},
      // A cut inside a UTF-8 sequence would leave a broken character in the log.
      {"a character across the limit", std::string(4095, 'a') + euro + "z", std::string(4095, 'a'),
       " [... 4 more bytes cut]"},
      {"a character ending at the limit", std::string(4093, 'a') + euro + "z",
       std::string(4093, 'a') + euro, " [... 1 more bytes cut]"},
      {"continuation bytes without a start", std::string(4090, 'a') + std::string(10, '\x80'),
       std::string(4090, 'a') + "\\x80\\x80\\x80", " [... 7 more bytes cut]"},
      // The JSON library quotes what it last read, as it was: nothing of it may act on a
      // terminal or break the record into two lines.
      {"what acts on a terminal", "last read: '\x1b]0;owned\a\nforged'",
       "last read: '\\u001B]0;owned\\u0007\\u000Aforged'", ""},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    EXPECT_EQ(cradlebond::ConfigFailureRecord(kPath, cut.setting, cut.what),
              kStart + cut.kept + cut.mark);
  }
}

// `text` is nullopt where no warning is due, which differs from an empty warning.
struct Warning {
  const char* name;
  cradlebond::ConfigReadResult result;
  std::optional<std::string> text;
};

// A missing file is as quiet as one that was read. The other two states warn, and the detail
// string from the result is placed inside the sentence: after "is" for a wrong file type, after
// the path for a failed open.
TEST(ConfigWarnings, NameThePathAndWhatIsWrongWithIt) {
  const std::vector<Warning> warnings = {
      {"read", {cradlebond::ConfigFileState::kRead, ""}, std::nullopt},
      {"absent", {cradlebond::ConfigFileState::kAbsent, ""}, std::nullopt},
      {"a FIFO",
       {cradlebond::ConfigFileState::kNotARegularFile, "a FIFO (named pipe)"},
       std::string("Configuration not read: ") + kPath +
           " is a FIFO (named pipe), not a regular file, so Cradlebond starts as without a "
           "configuration file: the imprint command is off. Put the configuration file in its "
           "place and start the plugin again."},
      {"unreadable",
       {cradlebond::ConfigFileState::kUnreadable, "Permission denied"},
       std::string("Configuration not read: cannot open ") + kPath +
           ": Permission denied. Cradlebond starts as without a configuration file: the imprint "
           "command is off. Let the server read the file and start the plugin again."},
  };
  for (const Warning& warning : warnings) {
    SCOPED_TRACE(warning.name);
    EXPECT_EQ(cradlebond::ConfigFileWarning(kPath, warning.result), warning.text);
  }
  // Separate from the read result: this text takes only the path.
  EXPECT_EQ(cradlebond::NoCommandWordWarning(kPath),
            std::string("The imprint command is off: no command word is configured. Set "
                        "\"ImprintCommand\" in ") +
                kPath + " and start the plugin again.");
}

}  // namespace
