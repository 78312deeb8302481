// check-config for a server owner: the verdict, the settings, and what to change in a file.
#include "sandbox/check_config/check_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "config/read_config.hpp"
#include "config/settings.hpp"
#include "sandbox/check_config/plugin_info.hpp"
#include "sandbox/common/temporary_directory.hpp"
#include "special_files.hpp"

namespace {

using nlohmann::json;

// One row of the table that GivesTheVerdictAndSaysWhatToChange runs through. A row with status 0
// gives the settings in force and leaves suggestion null; a row with status 1 gives null settings,
// and a suggestion where enough of the file could be read to build one. A new row has to keep
// these sides together, because the test compares the null values too.
struct CheckCase {
  const char* name;
  // Held as std::string, not as a C string, because the bytes may include zeros: the UTF-16 row
  // has one after every character, and a C string would end at the first of them.
  std::string file;  // the bytes of config.json
  // The exit status of the check: 0 when the plugin would start with the file, 1 when it would
  // not. The test also derives the expected "starts" flag and the shape of the log record from it.
  int status;
  // Searched for one by one, anywhere in the text, so neither their order nor what stands between
  // them is checked. Parts whose order or line breaks matter are therefore written as one longer
  // string with its newlines.
  std::vector<std::string> printed;  // each in the text verdict
  // The settings of the JSON verdict, or the problem lines that begin as these do.
  json settings;
  // Each entry starts right after the file's path, so with the place, as in ":1:45: warning: ...".
  // Only as many bytes as the entry has are compared, so a row may stop before the end of a long
  // message. The number of problems, however, must match exactly.
  std::vector<std::string> problems;
  // Null stands for a verdict that offers no suggested file. It is compared like any other value,
  // so a suggestion that turns up unexpectedly fails the row.
  json suggestion = nullptr;
  // The notes on values of the suggestion that are filled in, after the problems.
  std::vector<std::string> filled = {};
};

// GoogleTest prints a parameter through this operator when a test fails. Without it the struct
// would be shown as a dump of its raw bytes.
std::ostream& operator<<(std::ostream& out, const CheckCase& c) { return out << c.name; }

std::string Settings(bool group, const char* name, bool adults, const char* word) {
  std::ostringstream text;
  // The columns expected in the table depend on this exact spacing. The key RequireGroupToImprint
  // opens at column 14 and takes 23 characters with its quotes; ": true, " takes 8 more, so
  // AllowedGroup opens at column 45, or at 46 after false. With an empty group and adults true,
  // ImprintCommand then opens at column 96. A changed space or key order here shifts all of these.
  text << R"({"General": {"RequireGroupToImprint": )" << (group ? "true" : "false")
       << R"(, "AllowedGroup": ")" << name << R"(", "AllowAdultImprinting": )"
       << (adults ? "true" : "false") << R"(, "ImprintCommand": ")" << word << "\"}}\n";
  return text.str();
}

// The four required settings as a flat object. Both the expected settings and the expected
// suggestion are built from it, so the two cannot drift apart in key names. The JSON library turns
// a list of pairs that each begin with a string into an object, not an array.
json Values(bool group, const char* name, bool adults, const char* word) {
  return {{"RequireGroupToImprint", group},
          {"AllowedGroup", name},
          {"AllowAdultImprinting", adults},
          {"ImprintCommand", word}};
}

// What the suggested file is expected to hold: the settings under "General", as in a real
// config.json, while the settings of a verdict are flat. Optional keys are absent here, so a row
// whose suggestion keeps one, such as a cooldown, has to add it.
json Suggested(bool group, const char* name, bool adults, const char* word) {
  return {{"General", Values(group, name, adults, word)}};
}

// The notices' texts in force: a file without "Messages" keeps them all.
json DefaultTexts() {
  // These texts are written out here, not taken from the plugin, so a changed default shows up as
  // a failing row and must be changed here as well. {seconds} stays as it is: the verdict shows
  // the text as configured, before any number is put in.
  return {{"Imprinted", "Dino Max Imprinted!"},
          {"InvalidCommand", "Invalid chat command!"},
          {"InvalidTarget", "Invalid target!"},
          {"NotInTribe", "Dino is not in your tribe!"},
          {"NotBaby", "Dino is not a baby!"},
          {"NotInGroup", "Dino is not in your tribe!"},
          {"Cooldown", "Imprinting again in {seconds} s!"}};
}

// The settings in force: a file without the optional keys keeps "Admins", no cooldown, no record
// of each imprint and the default texts.
json InForce(bool group, const char* name, bool adults, const char* word,
             const char* admins = "Admins", json texts = DefaultTexts()) {
  // Starts from the required settings and adds each optional one at its default, since the verdict
  // lists all settings in force, not just those in the file. A new setting with a default has to
  // be added here, or every row with status 0 fails its comparison.
  json values = Values(group, name, adults, word);
  values["AdminGroup"] = admins;
  values["ImprintCooldownSeconds"] = 0;
  values["LogImprints"] = false;
  values["Messages"] = std::move(texts);
  return values;
}

// Encodes text as little-endian UTF-16 with its byte order mark: FF FE, then each character
// followed by a zero byte, so "{" becomes 7B 00. That is right for ASCII only; any other character
// would need a real conversion.
std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) {
    // The zero is appended as a single char. Appended as the string literal "\0" it would add
    // nothing, because a C string ends at its first zero.
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// The line break and the two spaces of indentation belong to the expected text. The string ends
// just before the path, so the test can append the verdict's own path and search for both as one
// piece.
const char* kWouldNotStart =
    "The plugin would not start with this file. On a server its log would show one error "
    "record,\n  Cradlebond did not start: cannot use the configuration file ";

// The result of checking one file in both output formats, so that a test can compare the
// explanation a person reads with the JSON object a program reads.
struct Checked {
  int status;
  std::string text;
  json verdict;
};

// Runs the check twice on the same file, as text and as JSON, and expects the same status from
// both. The JSON output must be a single line: its first newline has to be its last byte.
// json::parse throws on anything that is not one JSON value, which fails the calling test.
Checked Check(const std::filesystem::path& file) {
  std::ostringstream text;
  std::ostringstream json_text;
  const int status = sandbox::check_config::CheckConfig(file.string(), false, text);
  EXPECT_EQ(sandbox::check_config::CheckConfig(file.string(), true, json_text), status);
  const std::string object = json_text.str();
  EXPECT_EQ(object.find('\n'), object.size() - 1) << "not one line: " << object;
  return {status, text.str(), json::parse(object)};
}

// Carries no state of its own; it gives the parameterised test and its table a common suite name.
// As the class has the same name as the function under test, calls to that function are written
// with their namespace.
class CheckConfig : public ::testing::TestWithParam<CheckCase> {};

// Writes the row's bytes to a fresh folder, checks the file, then compares the verdict from the
// outside in: status and text first, then the settings and problems, then the log record, and last
// the suggested file.
TEST_P(CheckConfig, GivesTheVerdictAndSaysWhatToChange) {
  const CheckCase& c = GetParam();
  const sandbox::TemporaryDirectory folder;
  const std::filesystem::path file = folder.Path() / "config.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Check reads it. Binary mode keeps the bytes exact; on Windows text mode would
  // write each newline as two bytes, and the file would no longer hold what the row gives.
  std::ofstream(file, std::ios::binary) << c.file;
  const Checked checked = Check(file);

  EXPECT_EQ(checked.status, c.status);
  for (const std::string& part : c.printed) {
    EXPECT_NE(checked.text.find(part), std::string::npos) << "missing: " << part << "\nin:\n"
                                                          << checked.text;
  }
  const json& verdict = checked.verdict;
  EXPECT_EQ(verdict["file"], file.string());
  EXPECT_EQ(verdict["starts"], c.status == 0);
  EXPECT_EQ(verdict["settings"], c.settings);
  std::vector<std::string> problems = c.problems;
  // The notes on filled-in values are expected after all other problems, in the order the row
  // gives them. They stay in a list of their own because they are also searched for in the text
  // verdict further down.
  problems.insert(problems.end(), c.filled.begin(), c.filled.end());
  // These two stop the test on a mismatch instead of going on, since the loop below uses the
  // expected count to index the problems the verdict really has.
  ASSERT_EQ(verdict["problems"].size(), problems.size()) << verdict["problems"].dump(1);
  ASSERT_EQ(verdict["diagnostics"].size(), problems.size());
  // Each problem line is compared in two steps: the path as it was passed to the check, then the
  // row's text straight after it. For a row that gives ":1:45: warning: ...", the line must
  // therefore read "<path>:1:45: warning: ...".
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const std::string line = verdict["problems"][i];
    EXPECT_EQ(line.substr(0, file.string().size()), file.string());
    EXPECT_EQ(line.substr(file.string().size(), problems[i].size()), problems[i])
        << "problem " << i << ": " << line;
  }
  for (const std::string& note : c.filled) {
    EXPECT_NE(checked.text.find(note), std::string::npos) << "missing: " << note;
  }
  // The record names the file by its absolute path with "." and ".." resolved, while the problem
  // lines repeat the path as given. The expected record is therefore built from this form and not
  // from file.string().
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  // The record is what the server's log would show. A file that works leaves none, except with an
  // empty command word; a file that does not work must have one that agrees with the first
  // problem.
  if (c.status == 0) {
    // A start that goes on writes a record only to warn of an empty command word.
    const bool no_word =
        c.settings[cradlebond::SettingOf(&cradlebond::Settings::ImprintCommand).key] == "";
    EXPECT_EQ(verdict["record"],
              no_word ? json(cradlebond::NoCommandWordWarning(path)) : json(nullptr));
  } else {
    // The setting being read, if any, stands between the path and the reader's text.
    const std::string record = verdict["record"];
    // The first problem is the reader's error, so its text has to appear in the record as well.
    // The problem and the record are built around the same message with different beginnings,
    // which is why the message is cut out of one and looked up in the other.
    const std::string problem = verdict["problems"][0];
    // The reader's own text follows the place, the JSON library's or the plugin's.
    const std::string what = problem.substr(problem.find(": error: ") + 9);
    // Only the beginning of the record is fixed. After the path it may first name the setting
    // being read, as in "while reading Messages.NotBaby: ", so the message itself is looked for
    // separately instead of being joined on here.
    const std::string start =
        "Cradlebond did not start: cannot use the configuration file " + path + ": ";
    EXPECT_EQ(record.substr(0, start.size()), start);
    // What the reader last read is the file's, shown escaped in a problem and replaced where it
    // is no UTF-8 in JSON.
    EXPECT_NE(record.find(what.substr(0, what.find("; last read: "))), std::string::npos) << record;
    // Joins the fixed sentence to the path that the JSON verdict reports, so this also checks that
    // the text and the JSON name the file in the same way.
    EXPECT_NE(checked.text.find(kWouldNotStart + verdict["path"].get<std::string>()),
              std::string::npos)
        << checked.text;
  }
  // Compares the whole suggested object, so a key too many fails as surely as a wrong value. For
  // rows without a suggestion both sides are null.
  EXPECT_EQ(verdict["suggestion"], c.suggestion);
}

// Rows with status 0 cover files that work, with or without warnings; rows with status 1 cover
// files the reader refuses. Places are line and column from 1, and a tab counts as one column:
// after a tab, 23 characters of key and ": ", the word tru is at column 27. The printed mark
// counts the tab as four spaces, so there it stands 4 + 25 = 29 places in.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckConfig,
    ::testing::Values(
        CheckCase{"GroupRule",
                  Settings(true, "Breeders", false, "/imprint"),
                  0,
                  {"RequireGroupToImprint: true\nAllowedGroup: \"Breeders\"\n"
                   "AllowAdultImprinting: false\nImprintCommand: \"/imprint\"\n"
                   "AdminGroup: \"Admins\"\nImprintCooldownSeconds: 0\nLogImprints: false\n"
                   "Messages.Imprinted: \"Dino Max Imprinted!\"\n",
                   "Messages.Cooldown: \"Imprinting again in {seconds} s!\"\n\n"
                   "The plugin would start with this file:\n",
                   "typing /imprint in the chat",
                   "only members of the permission group \"Breeders\" may imprint",
                   "only baby creatures can be imprinted", "\"Admins\" may imprint any creature",
                   "  - a player may imprint again at once;\n"
                   "  - imprints are not written to the server's log.\n"},
                  InForce(true, "Breeders", false, "/imprint"),
                  {}},
        CheckCase{"AdminGroupNamedAndMisspelt",
                  R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
"AllowAdultImprinting": false, "ImprintCommand": "/imprint", "AdminGroup": "Owners",
"AdminGrup": ""}})",
                  0,
                  {"AdminGroup: \"Owners\"\n",
                   "members of the permission group \"Owners\" may imprint any creature"},
                  InForce(false, "", false, "/imprint", "Owners"),
                  {":3:1: warning: General.AdminGrup is not a setting and is not read; did you "
                   "mean AdminGroup?"}},
        CheckCase{"EmptyAdminGroup",
                  R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
"AllowAdultImprinting": false, "ImprintCommand": "/imprint", "AdminGroup": ""}})",
                  0,
                  {"no one may imprint past these rules (AdminGroup is empty)"},
                  InForce(false, "", false, "/imprint", ""),
                  {}},
        CheckCase{"CooldownAndImprintRecord",
                  R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
"AllowAdultImprinting": false, "ImprintCommand": "/imprint", "ImprintCooldownSeconds": 90,
"LogImprints": true}})",
                  0,
                  {"ImprintCooldownSeconds: 90\nLogImprints: true\n",
                   "  - after an imprint the same player waits 90 s before the next, admins too,\n"
                   "    and is told so by the Cooldown notice;\n"
                   "  - each imprint is written to the server's log.\n"},
                  [] {
                    // InForce has no parameter for these two settings, so a lambda called on the
                    // spot starts from its defaults, 0 and false, and overwrites both. The row can
                    // then stay a single expression.
                    json values = InForce(false, "", false, "/imprint");
                    values["ImprintCooldownSeconds"] = 90;
                    values["LogImprints"] = true;
                    return values;
                  }(),
                  {}},
        // The reader refuses a cooldown past a day at the setting, and the suggestion leaves it
        // out rather than guess; one written in quotes is the number meant.
        CheckCase{"CooldownOutOfRange",
                  R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
"AllowAdultImprinting": false, "ImprintCommand": "/imprint", "ImprintCooldownSeconds": 86401}})",
                  1,
                  {"General.ImprintCooldownSeconds: 86401 is not a whole number from 0 to 86400"},
                  nullptr,
                  {":2:62: error: 86401 is not a whole number from 0 to 86400; write one in that "
                   "range, such as 60, and start the plugin again",
                   ":2:62: note: General.ImprintCooldownSeconds must be a whole number from 0 to "
                   "86400, such as 60; the file has 86401"},
                  Suggested(false, "", false, "/imprint")},
        CheckCase{"CooldownInQuotes",
                  R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
"AllowAdultImprinting": false, "ImprintCommand": "/imprint", "ImprintCooldownSeconds": "30"}})",
                  1,
                  {"type must be number, but is string"},
                  nullptr,
                  {":2:62: error: [json.exception.type_error.302] type must be number, but is "
                   "string",
                   ":2:62: note: General.ImprintCooldownSeconds must be a whole number from 0 to "
                   "86400, such as 60; the file has \"30\""},
                  [] {
                    // The suggestion holds the number 30, not the text "30" from the file: the
                    // value is kept and just its kind is corrected. Compared with a JSON string
                    // this would not be equal, so the row proves the conversion.
                    json suggestion = Suggested(false, "", false, "/imprint");
                    suggestion["General"]["ImprintCooldownSeconds"] = 30;
                    return suggestion;
                  }()},
        CheckCase{"EmptyWordRegistersNoCommand",
                  Settings(false, "", true, ""),
                  0,
                  {"the command word is empty: the plugin registers no chat command and writes a\n"
                   "    warning to the server's log",
                   "every player may imprint their own tribe's",
                   "adult creatures can be imprinted as well"},
                  InForce(false, "", true, ""),
                  {":1:96: warning: General.ImprintCommand is empty: the plugin then registers "
                   "no chat command"}},
        CheckCase{"WordWithASpace",
                  Settings(false, "", false, "/im print"),
                  0,
                  {"the command word \"/im print\" holds U+0020, a space"},
                  InForce(false, "", false, "/im print"),
                  {":1:97: warning: General.ImprintCommand \"/im print\" holds U+0020, a space, at "
                   "character 4"}},
        CheckCase{
            "GroupRuleWithoutAGroup",
            Settings(true, "", false, "/imprint"),
            0,
            {"  - the group rule is on, but no group is named (AllowedGroup is empty): no one "
             "is a\n    member of it, so only the admins below may imprint;\n"},
            InForce(true, "", false, "/imprint"),
            {":1:45: warning: General.RequireGroupToImprint is true and General.AllowedGroup "
             "is empty: only members of \"Admins\" can imprint"}},
        CheckCase{"UnknownKeysAndOneGivenTwice",
                  "{\"General\": {\"RequireGroupToImprint\": false, \"AllowedGroup\": \"\",\n"
                  "  \"AllowAdultImprinting\": true, \"AllowAdultImprinting\": false,\n"
                  "  \"ImprintComand\": \"/x\", \"ImprintCommand\": \"/imprint\", \"Colour\": 1},\n"
                  " \"Comment\": \"mine\"}",
                  0,
                  {"AllowAdultImprinting: false\n"},
                  InForce(false, "", false, "/imprint"),
                  {":2:3: warning: General.AllowAdultImprinting is given again at line 2; the "
                   "plugin uses the later value",
                   ":3:3: warning: General.ImprintComand is not a setting and is not read; did "
                   "you mean ImprintCommand?",
                   ":3:56: warning: General.Colour is not a setting and is not read; the settings "
                   "are RequireGroupToImprint, AllowedGroup, AllowAdultImprinting, "
                   "ImprintCommand, AdminGroup, ImprintCooldownSeconds and LogImprints",
                   ":4:2: warning: \"Comment\" is not read: the plugin reads only \"General\" "
                   "and \"Messages\""}},
        CheckCase{"ZeroCharacterCutsAWord",
                  Settings(true, "Bree\\u0000ders", false, "/imprint"),
                  0,
                  {"AllowedGroup: \"Bree\"\n"},
                  InForce(true, "Bree", false, "/imprint"),
                  {":1:45: warning: General.AllowedGroup holds the character U+0000 (\\u0000) "
                   "after \"Bree\", and the plugin's text ends there: it uses \"Bree\"; remove "
                   "the \\u0000"}},
        CheckCase{
            "TrailingCommaKeepsTheGroupRule",
            "{\n  \"General\": {\n    \"RequireGroupToImprint\": true,\n"
            "    \"AllowedGroup\": \"Breeders\",\n  }\n}\n",
            1,
            // The mark stands under the comma, not where the reader stopped.
            {":5:3: error: [json.exception.parse_error.101] parse error at line 5, column 3",
             "\n  4 |     \"AllowedGroup\": \"Breeders\",\n    |" + std::string(31, ' ') + "^\n"},
            nullptr,
            {":5:3: error: [json.exception.parse_error.101] parse error at line 5, column 3",
             ":4:31: note: JSON allows no comma after the last entry of an object or a "
             "list; remove this comma"},
            Suggested(true, "Breeders", false, "/imprint"),
            {":2:3: note: filled in: General.AllowAdultImprinting was missing; the "
             "suggested file has false",
             ":2:3: note: filled in: General.ImprintCommand was missing; the suggested file "
             "has \"/imprint\""}},
        CheckCase{"MarkUnderATabbedLine",
                  "{\"General\": {\n\t\"RequireGroupToImprint\": tru}}",
                  1,
                  // A tab is shown as spaces, so that the mark stands where the terminal shows it.
                  {"  2 |     \"RequireGroupToImprint\": tru}}\n    |     " + std::string(25, ' ') +
                       "^\n",
                   "Nothing of this file\ncould be read to suggest a good one."},
                  nullptr,
                  {":2:30: error: [json.exception.parse_error.101]",
                   ":2:27: note: JSON knows no word tru: a text is written in double quotes "
                   "(\"tru\"), a setting that is on or off as true or false"}},
        CheckCase{"GeneralInTheWrongCase",
                  R"({"general": {"RequireGroupToImprint": true, "AllowedGroup": "Breeders",
 "allowAdultImprinting": true, "ImprintCommand": "/imprint"}})",
                  1,
                  {"type must be boolean, but is null"},
                  nullptr,
                  {":1:1: error: [json.exception.type_error.302] type must be boolean, but is null",
                   ":1:1: note: General.RequireGroupToImprint is missing; it must be true or false",
                   ":1:1: note: General.AllowedGroup is missing",
                   ":1:1: note: General.AllowAdultImprinting is missing",
                   ":1:1: note: General.ImprintCommand is missing",
                   ":1:2: warning: \"general\" is not read: the plugin reads \"General\", in "
                   "exactly this letter case; rename it"},
                  Suggested(true, "Breeders", true, "/imprint")},
        CheckCase{"SettingInTheWrongCase",
                  R"({"General": {"RequireGroupToImprint": false, "allowedGroup": "x"}})",
                  1,
                  {},
                  nullptr,
                  {":1:2: error: [json.exception.type_error.302] type must be string, but is null",
                   ":1:2: note: General.AllowedGroup is missing",
                   ":1:2: note: General.AllowAdultImprinting is missing",
                   ":1:2: note: General.ImprintCommand is missing",
                   ":1:46: warning: General.allowedGroup is not read; write AllowedGroup, in "
                   "exactly this letter case"},
                  Suggested(false, "x", false, "/imprint"),
                  {":1:2: note: filled in: General.AllowAdultImprinting was missing",
                   ":1:2: note: filled in: General.ImprintCommand was missing"}},
        CheckCase{"SettingsOutsideGeneral",
                  R"({"RequireGroupToImprint": true, "ImprintCommand": "/i"})",
                  1,
                  {},
                  nullptr,
                  {":1:1: error: [json.exception.type_error.302]",
                   ":1:1: note: General.RequireGroupToImprint is missing",
                   ":1:1: note: General.AllowedGroup is missing",
                   ":1:1: note: General.AllowAdultImprinting is missing",
                   ":1:1: note: General.ImprintCommand is missing",
                   ":1:2: warning: \"RequireGroupToImprint\" is outside \"General\"",
                   ":1:33: warning: \"ImprintCommand\" is outside \"General\""},
                  Suggested(true, "", false, "/i"),
                  {":1:1: note: filled in: General.AllowedGroup was missing",
                   ":1:1: note: filled in: General.AllowAdultImprinting was missing"}},
        CheckCase{"ValuesOfTheWrongKind",
                  "{\"General\": {\"RequireGroupToImprint\": \"yes\",\n"
                  "              \"AllowAdultImprinting\": 1}}",
                  1,
                  {},
                  nullptr,
                  {":1:14: error: [json.exception.type_error.302] type must be boolean, but is "
                   "string",
                   ":1:14: note: General.RequireGroupToImprint must be true or false; the file "
                   "has \"yes\"",
                   ":1:2: note: General.AllowedGroup is missing; it must be a text",
                   ":2:15: note: General.AllowAdultImprinting must be true or false; the file "
                   "has 1",
                   ":1:2: note: General.ImprintCommand is missing"},
                  // 1 means true, and so does "yes".
                  Suggested(true, "", true, "/imprint"),
                  {":1:2: note: filled in: General.AllowedGroup was missing",
                   ":1:2: note: filled in: General.ImprintCommand was missing"}},
        CheckCase{"GeneralNotAnObject",
                  R"({"General": [true]})",
                  1,
                  {},
                  nullptr,
                  {":1:2: error: [json.exception.type_error.305]",
                   ":1:2: note: \"General\" must be an object holding the four settings; the "
                   "file has [true]"}},
        CheckCase{"NotAnObject",
                  "  [1, 2]",
                  1,
                  {},
                  nullptr,
                  {":1:3: error: [json.exception.type_error.305]",
                   ":1:3: note: the file must hold one JSON object with the settings in its "
                   "\"General\" object; it holds [1,2]"}},
        CheckCase{"EmptyFile",
                  "",
                  1,
                  {},
                  nullptr,
                  {":1:1: error: [json.exception.parse_error.101]",
                   ": note: the file is empty; an empty file is not the same as no file"}},
        CheckCase{"CutShort",
                  "{\"General\": {\"AllowedGroup\": \"Breeders\",\n",
                  1,
                  {},
                  nullptr,
                  {":2:1: error: [json.exception.parse_error.101]",
                   ":2:1: note: the file ends before its JSON is complete"},
                  Suggested(false, "Breeders", false, "/imprint"),
                  {":1:2: note: filled in: General.RequireGroupToImprint was missing",
                   ":1:2: note: filled in: General.AllowAdultImprinting was missing",
                   ":1:2: note: filled in: General.ImprintCommand was missing"}},
        CheckCase{"Utf16",
                  Utf16(Settings(false, "", false, "/imprint")),
                  1,
                  {},
                  nullptr,
                  {":1:1: error: [json.exception.parse_error.101]",
                   ":1:1: note: the file is in UTF-16, and the plugin reads UTF-8 only; save it "
                   "as UTF-8"},
                  Suggested(false, "", false, "/imprint")},
        CheckCase{"Latin1",
                  "{\"General\": {\"RequireGroupToImprint\": true,\n  \"AllowedGroup\": \"Br\xFC"
                  "der\"}}",
                  1,
                  {},
                  nullptr,
                  {":2:22: error: [json.exception.parse_error.101]",
                   ":2:22: note: the byte 0xFC (\"\xC3\xBC\" in Latin-1 or Windows-1252) is not "
                   "UTF-8: the file was saved in another encoding; save it as UTF-8"},
                  // Read as the encoding it was saved in.
                  Suggested(true,
                            "Br\xC3\xBC"
                            "der",
                            false, "/imprint"),
                  {":1:2: note: filled in: General.AllowAdultImprinting was missing",
                   ":1:2: note: filled in: General.ImprintCommand was missing"}},
        CheckCase{"OwnTextsAndKeysInTheWrongObject",
                  "{\"General\": {\"RequireGroupToImprint\": false, \"AllowedGroup\": \"\",\n"
                  " \"AllowAdultImprinting\": false, \"ImprintCommand\": \"/imprint\", "
                  "\"NotBaby\": \"x\"},\n"
                  " \"Messages\": {\"NotBaby\": \"Kein Baby {x} \xF0\x9F\xA6\x96\", "
                  "\"Imprintd\": \"y\",\n"
                  " \"AdminGroup\": \"z\", \"Colour\": 1}}",
                  0,
                  {"Messages.NotBaby: \"Kein Baby {x} \xF0\x9F\xA6\x96\"\n",
                   "Messages.Imprinted: \"Dino Max Imprinted!\"\n"},
                  [] {
                    // Changes the one text that the file gives and keeps the other defaults, since
                    // a "Messages" object replaces texts key by key and not as a whole. The
                    // misspelt and misplaced keys of this file must leave no trace in the
                    // settings.
                    json texts = DefaultTexts();
                    texts["NotBaby"] = "Kein Baby {x} \xF0\x9F\xA6\x96";
                    return InForce(false, "", false, "/imprint", "Admins", texts);
                  }(),
                  {":2:63: warning: General.NotBaby is not read: the plugin reads NotBaby in "
                   "\"Messages\"; move it into \"Messages\"",
                   ":3:48: warning: Messages.Imprintd is not a setting and is not read; did you "
                   "mean Imprinted?",
                   ":4:2: warning: Messages.AdminGroup is not read: the plugin reads AdminGroup in "
                   "\"General\"; move it into \"General\"",
                   ":4:21: warning: Messages.Colour is not a setting and is not read; the texts "
                   "are Imprinted, InvalidCommand, InvalidTarget, NotInTribe, NotBaby, NotInGroup "
                   "and Cooldown"}},
        CheckCase{"MessagesThatIsNoObject",
                  "{\"General\": {\"RequireGroupToImprint\": true, \"AllowedGroup\": \"B\",\n"
                  " \"AllowAdultImprinting\": false, \"ImprintCommand\": \"/imprint\"},\n"
                  " \"Messages\": [\"Dino Max Imprinted!\"]}",
                  1,
                  {},
                  nullptr,
                  {":3:2: error: [json.exception.type_error.305] cannot use operator[] with a "
                   "string argument with array",
                   ":3:2: note: \"Messages\" must be an object holding the notices' texts; the "
                   "file has a list"},
                  Suggested(true, "B", false, "/imprint")}),
    test_support::NameField());

// A text longer than a notice holds refuses the file at its key, and the suggestion keeps its
// start.
TEST(CheckConfigOfMessages, ATextTooLongIsRefusedAtItsKey) {
  // Uses exact fields of the diagnostics rather than line prefixes, because the length and the
  // limit appear in several places that have to agree: the error, the note, the log record and the
  // suggestion.
  const sandbox::TemporaryDirectory folder;
  const std::filesystem::path file = folder.Path() / "config.json";
  std::ofstream(file, std::ios::binary)
      << "{\"General\": {\"RequireGroupToImprint\": false, \"AllowedGroup\": \"\",\n"
         " \"AllowAdultImprinting\": false, \"ImprintCommand\": \"/imprint\"},\n"
         " \"Messages\": {\"Imprinted\": \"Fertig!\",\n  \"NotBaby\": \""
      << std::string(600, 'a') << "\"}}";
  const Checked checked = Check(file);
  EXPECT_EQ(checked.status, 1);
  const json& diagnostics = checked.verdict["diagnostics"];
  // At least two are needed before the lines below may index them. More are allowed, as the note
  // on the shortened text is looked for in the printed output instead.
  ASSERT_GE(diagnostics.size(), 2U) << diagnostics.dump(1);
  // The error points at the key, not at the value or at the place where reading stopped, and names
  // the setting together with its object so that the owner can find it in the file.
  EXPECT_EQ(diagnostics[0]["severity"], "error");
  EXPECT_EQ(diagnostics[0]["line"], 4);
  EXPECT_EQ(diagnostics[0]["column"], 3);
  EXPECT_EQ(diagnostics[0]["setting"], "Messages.NotBaby");
  EXPECT_EQ(diagnostics[0]["message"],
            "the text is 600 characters long, more than the 512 a notice may hold; shorten it "
            "and start the plugin again");
  EXPECT_EQ(diagnostics[1]["message"], "Messages.NotBaby may hold at most 512 characters");
  // Here the record does carry the setting between the path and the message, the form for which
  // the table's test leaves room.
  EXPECT_NE(checked.verdict["record"].get<std::string>().find(
                "while reading Messages.NotBaby: the text is 600 characters long"),
            std::string::npos);
  const json& suggestion = checked.verdict["suggestion"];
  EXPECT_EQ(suggestion["Messages"]["Imprinted"], "Fertig!");
  // The suggestion keeps the first 512 of the 600 characters, so the suggested text fills the
  // limit exactly and is not refused again for its length.
  EXPECT_EQ(suggestion["Messages"]["NotBaby"], std::string(512, 'a'));
  EXPECT_NE(checked.text.find("note: cut: Messages.NotBaby was 600 characters long; the "
                              "suggested file keeps its first 512"),
            std::string::npos)
      << checked.text;
}

// However large or deep the file, the verdict comes, and what it shows of a value is short.
TEST(CheckConfigOfAHostileFile, ShowsValuesCutAndNeverRecursesIntoThem) {
  // Three kinds of input are tried: deep nesting, megabytes of data, and long values in a file
  // that is still small enough to read. For each, the status, the size of the output and whether a
  // cut is announced are checked.
  const sandbox::TemporaryDirectory folder;
  struct Hostile {
    const char* name;
    std::string bytes;
    int status;
    bool cut;  // whether a value or the reader's text is shown cut
  };
  // Gives properly closed brackets, so nested(3) is "[[[]]]". A refusal of such a file is then due
  // to its depth and not to a syntax error.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // Ends open, right where the value of an unknown key "More" belongs; each use adds a value and
  // "}}" to close "General" and the file. Those two objects count towards the depth: 62 brackets
  // make 64 levels, which is accepted, while 65 brackets alone, with no object around them, are
  // already refused.
  const std::string settings =
      "{\"General\": {\"RequireGroupToImprint\": false, \"AllowedGroup\": \"\", "
      "\"AllowAdultImprinting\": false, \"ImprintCommand\": \"/imprint\", \"More\": ";
  // The largest value that leaves a file within the 64 KiB the plugin reads.
  const std::string huge(30'000, 'a');
  // Among the expected statuses, "huge_value.json" is 0 although its output is cut: shortening is
  // a matter of display and does not make a file bad. The files of ten megabytes are refused
  // without any value being shown, so no cut is expected for them.
  const std::vector<Hostile> files = {
      {"deep_top.json", nested(65), 1, false},
      {"deep_general.json", "{\"General\": " + nested(65) + "}", 1, false},
      {"deep_unclosed.json", std::string(65, '['), 1, false},
      {"deep_ignored.json", settings + nested(65) + "}}", 1, false},
      {"deepest_ignored.json", settings + nested(62) + "}}", 0, false},
      {"brackets_of_megabytes.json", std::string(10'000'000, '['), 1, false},
      {"megabytes_of_keys.json", "{\"General\": {\"" + std::string(10'000'000, 'k') + "\": 1}}", 1,
       false},
      {"huge_value.json",
       "{\"General\": {\"RequireGroupToImprint\": true, \"AllowedGroup\": \"" + huge +
           "\", \"AllowAdultImprinting\": false, \"ImprintCommand\": \"" + huge + "\"}}",
       0, true},
      {"huge_key.json", "{\"General\": {\"" + huge + "\": 1}}", 1, true},
      {"huge_unclosed.json", "{\"General\": {\"AllowedGroup\": \"" + huge, 1, true},
      {"huge_line_error.json", "{\"General\": {\"AllowedGroup\": \"" + huge + "\" x}}", 1, true},
  };
  for (const Hostile& hostile : files) {
    const std::filesystem::path file = folder.Path() / hostile.name;
    std::ofstream(file, std::ios::binary) << hostile.bytes;
    std::ostringstream text;
    EXPECT_EQ(sandbox::check_config::CheckConfig(file.string(), false, text), hostile.status)
        << hostile.name;
    const std::string shown = text.str();
    // The bound is on the whole explanation, not on a single value, so a long value repeated in
    // several lines would also break it. The failure message shows just the first 2,000 bytes, to
    // keep a test log readable when the bound fails.
    EXPECT_LT(shown.size(), 8'000U) << hostile.name << ":\n" << shown.substr(0, 2'000);
    // Compared as an equality, this works both ways: a shortened value must say so, and output
    // that shows everything must not claim that something was left out.
    EXPECT_EQ(shown.find("more bytes") != std::string::npos, hostile.cut) << hostile.name << shown;
  }
}

// A file from someone else may hold escape sequences that clear the screen or set the title;
// what check-config prints of it never reaches the terminal as control characters.
TEST(CheckConfigOfAFileWithEscapes, PrintsNoControlCharacter) {
  // The control characters take two routes into the output: raw in the file, where they show up in
  // quoted lines and in the reader's message, and as JSON escapes, which become real characters
  // once the file is parsed. Each file is checked in both output formats.
  const sandbox::TemporaryDirectory folder;
  // A C1 control (U+009B) and DEL act on some terminals as well.
  const std::string esc = "\x1b]0;owned\x07\x1b[2J\r\x08\x7F\xC2\x9B\xE2\x80\xAE";
  const std::string escaped = "\\u001b[2J\\u0007\\r\\u007f\\u009b\\u202e";
  const std::vector<std::string> files = {
      // Raw in the line that a syntax error shows, and in the reader's text.
      "{\"General\": {\"RequireGroupToImprint\": true,\t" + esc + "}}",
      "{\"General\": {\"AllowedGroup\": \"" + esc + "\"}}",
      "{\"" + esc + "\": 1, \"General\": {\"" + esc + "\": 2, \"RequireGroupToImprint\": " + esc,
      // Escaped in JSON, so real in the values.
      "{\"General\": {\"RequireGroupToImprint\": true, \"AllowedGroup\": \"" + escaped +
          "\", \"AllowAdultImprinting\": false, \"ImprintCommand\": \"/" + escaped + "\", \"" +
          escaped + "\": 1}, \"" + escaped + "\": 2}",
      "{\"General\": {\"RequireGroupToImprint\": \"" + escaped + "\", \"AllowedGroup\": 1}}",
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path file = folder.Path() / ("escapes" + std::to_string(i) + ".json");
    std::ofstream(file, std::ios::binary) << files[i];
    for (const bool json_output : {false, true}) {
      std::ostringstream out;
      // The status is left aside on purpose: some of these files can be used and some cannot, and
      // the rule about control characters holds for both.
      sandbox::check_config::CheckConfig(file.string(), json_output, out);
      const std::string shown = out.str();
      // JSON leaves DEL, C1 and the bidirectional controls as they are; the output escapes
      // them as JSON does the others, so they never reach the terminal either way.
      const auto control = std::find_if(shown.begin(), shown.end(), [](char c) {
        // char may be signed, and then each byte of a UTF-8 sequence from 0x80 up would be
        // negative and count as below 0x20. The cast prevents that. A newline is let through
        // because it separates the lines of the output.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\n') || byte == 0x7F;
      });
      // U+009B and U+202E are encoded as two and three bytes, none of them below 0x20 or equal to
      // 0x7F, so the search byte by byte above cannot see them. They are looked for as whole
      // sequences.
      EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos) << "file " << i << ":\n" << shown;
      EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos) << "file " << i << ":\n" << shown;
      // The message prints 0 when nothing was found, because the end iterator must not be
      // dereferenced.
      EXPECT_EQ(control, shown.end())
          << "file " << i << (json_output ? " (json)" : "") << " shows byte "
          << static_cast<int>(control == shown.end() ? 0 : *control) << " in:\n"
          << shown;
    }
  }
}

// What is not a file to read fails the check, which says what a server would log of it.
TEST(CheckConfigOfNoFile, FailsWithTheServersWarning) {
  // Sets up a folder in which config.json is missing but a neighbour named config.json.txt exists,
  // next to a folder and, where the system has them, a pipe. Each of these paths is then checked
  // as if it were the configuration file.
  const sandbox::TemporaryDirectory folder;
  std::filesystem::create_directory(folder.Path() / "ArkApi");
  std::ofstream(folder.Path() / "config.json.txt") << "{}";
  struct Absent {
    std::filesystem::path file;
    std::string warning;
  };
  // For the missing file the expected text comes from the plugin's own warning function, so the
  // check must say the same as a server would. For the others a part of the message is enough.
  std::vector<Absent> absents = {
      {folder.Path() / "config.json",
       cradlebond::MissingConfigWarning((folder.Path() / "config.json").string())},
      {folder.Path() / "ArkApi", "is a folder, not a regular file"}};
#ifndef _WIN32  // Windows' file system names no FIFO
  // A pipe is refused before it is opened: opening it would wait for a writer.
  test_support::MakeFifo(folder.Path() / "pipe");
  absents.push_back({folder.Path() / "pipe", "is a FIFO (named pipe), not a regular file"});
#endif
  for (const Absent& absent : absents) {
    const Checked checked = Check(absent.file);
    EXPECT_EQ(checked.status, 1);
    // rfind with position 0 tests whether the text starts with this string. No line or column
    // stands between the path and "error", since there is no content to point into.
    EXPECT_EQ(checked.text.rfind(absent.file.string() + ": error: ", 0), 0U) << checked.text;
    EXPECT_NE(checked.text.find(absent.warning), std::string::npos) << checked.text;
    // That sentence belongs to a file that was read and refused. Here nothing was read, so the
    // explanation must not claim anything about a content.
    EXPECT_EQ(checked.text.find("would not start"), std::string::npos) << checked.text;
    EXPECT_EQ(checked.verdict["starts"], false);
    EXPECT_TRUE(checked.verdict["settings"].is_null());
    EXPECT_NE(checked.verdict["record"].get<std::string>().find(absent.warning), std::string::npos);
    ASSERT_EQ(checked.verdict["problems"].size(), 2U);
    // The first problem is exactly the path, the severity and the log record, so what the owner
    // reads here and what the server logs cannot differ by a word.
    EXPECT_EQ(checked.verdict["problems"][0].get<std::string>(),
              absent.file.string() + ": error: " + checked.verdict["record"].get<std::string>());
  }
  // The file that an editor saved with ".txt" after its name is named.
  EXPECT_NE(cradlebond::MissingConfigWarning((folder.Path() / "config.json").string())
                .find("config.json.txt"),
            std::string::npos);
}

// In a server's folder the host reads PluginInfo.json beside the plugin before it loads it, and
// refuses the plugin when that is not JSON: check-config fails on such a file, as on a file the
// plugin would not start with, and warns of one it cannot read, never opening what is not a
// regular file; an absent or valid one goes unmentioned.
TEST(CheckConfigOfAServerFolder, WarnsOfAPluginInfoTheHostCannotRead) {
  // Says what to put in the place of PluginInfo.json. Apart from a file, it may be nothing at all,
  // a pipe or a folder, none of which can be expressed through the bytes of a case.
  enum class Made { kNothing, kFile, kPipe, kFolder };
  struct InfoCase {
    const char* name;
    Made made;
    std::string bytes;
    // Also decides the expected severity: a text that begins with kNotJson stands for an error,
    // any other text for a warning, and an empty one for no problem at all.
    std::string warning;  // what the one problem says after its severity; empty: no problem
    // Stays null where the file could not be read and there is no place to name. The diagnostic
    // must then hold null as well, not 0.
    json line = nullptr;  // where the warning points, if anywhere
    json column = nullptr;
  };
  const std::string kNotJson =
      "not valid JSON, so the plugin host would refuse to load the plugin: "
      "[json.exception.parse_error.101] parse error at line ";
  const std::vector<InfoCase> cases = {
      {"absent", Made::kNothing, "", ""},
      {"valid", Made::kFile, "\xEF\xBB\xBF{\"FullName\": \"Cradlebond\", \"Version\": 0.1}\n", ""},
      {"trailing comma", Made::kFile, "{\n  \"Version\": 0.1,\n}\n", kNotJson + "3, column 1", 3,
       1},
      {"empty", Made::kFile, "", kNotJson + "1, column 1", 1, 1},
      {"a value after the value", Made::kFile, "{} {}", kNotJson + "1, column 4", 1, 4},
      {"huge", Made::kFile, std::string(70'000, ' ') + "{}",
       "the plugin host reads this file when it loads the plugin, and it cannot be read: it "
       "holds more than 65536 bytes"},
#ifndef _WIN32  // Windows' file system names no FIFO
      {"pipe", Made::kPipe, "", "cannot be read: it is not a regular file"},
#endif
      {"folder", Made::kFolder, "", "cannot be read: it is a folder, not a file"},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const sandbox::TemporaryDirectory server;
    // The check is given the server's folder alone and has to find this path below it by itself,
    // so the folder names must match the layout it expects.
    const std::filesystem::path folder = server.Path() / "ArkApi" / "Plugins" / "Cradlebond";
    std::filesystem::create_directories(folder);
    // This configuration works and causes no warning, so whatever problem the verdict lists must
    // come from PluginInfo.json. The count of exactly one diagnostic below relies on that.
    std::ofstream(folder / "config.json") << Settings(false, "", false, "/imprint");
    const std::filesystem::path info = folder / sandbox::check_config::kPluginInfoName;
    if (c.made == Made::kFile) {
      std::ofstream(info, std::ios::binary) << c.bytes;
    } else if (c.made == Made::kPipe) {
      test_support::MakeFifo(info);
    } else if (c.made == Made::kFolder) {
      std::filesystem::create_directory(info);
    }
    // No single files are named; the server's folder is the only input. The same options are used
    // for a second run below, with JSON output and the strict rule switched on.
    sandbox::check_config::CheckConfigOptions options{.files = {},
                                                      .server_dir = server.Path().string()};
    std::ostringstream text;
    // For the cases without a problem the warning is empty, rfind finds nothing, and refused is
    // false as it should be.
    const bool refused = c.warning.rfind(kNotJson, 0) == 0;
    // This run is not strict, so a mere warning still gives 0 and just the file that is not JSON
    // gives 1. The strict run after it gives 1 for both, and 0 only where there is nothing to
    // report.
    EXPECT_EQ(sandbox::check_config::CheckConfigs(options, text), refused ? 1 : 0);
    options.json = true;
    options.strict = true;
    std::ostringstream json_text;
    // A warning fails a strict check, as every warning does.
    EXPECT_EQ(sandbox::check_config::CheckConfigs(options, json_text), c.warning.empty() ? 0 : 1);
    const json verdict = json::parse(json_text.str());
    // Stays true even where the host would refuse the plugin: the flag speaks of the plugin and
    // its config.json, which is good in every case here. The refusal shows in the status and in
    // the diagnostic.
    EXPECT_EQ(verdict["starts"], true);
    if (c.warning.empty()) {
      EXPECT_EQ(verdict["problems"], json::array());
      // A file that is absent or valid must not even be named in the text, so an owner is not sent
      // to look at something that needs no change.
      EXPECT_EQ(text.str().find(sandbox::check_config::kPluginInfoName), std::string::npos)
          << text.str();
      continue;
    }
    ASSERT_EQ(verdict["diagnostics"].size(), 1U) << verdict.dump(1);
    const json& diagnostic = verdict["diagnostics"][0];
    EXPECT_EQ(diagnostic["file"], info.string());
    const std::string severity = refused ? "error" : "warning";
    EXPECT_EQ(diagnostic["severity"], severity);
    EXPECT_EQ(diagnostic["line"], c.line);
    EXPECT_EQ(diagnostic["column"], c.column);
    EXPECT_EQ(diagnostic["hint"],
              "make it valid JSON, or delete it: the host loads the plugin without one");
    const std::string place = c.line.is_null() ? "" : ":" + c.line.dump() + ":" + c.column.dump();
    const std::string line = verdict["problems"][0];
    EXPECT_EQ(line.rfind(info.string() + place + ": " + severity + ": ", 0), 0U) << line;
    EXPECT_NE(line.find(c.warning), std::string::npos) << line;
    // The problem line of the JSON verdict must appear unchanged as a full line of the text,
    // newline included, although the two come from separate runs.
    EXPECT_NE(text.str().find(line + "\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("The plugin host would not load the plugin from this folder") !=
                  std::string::npos,
              refused)
        << text.str();
  }
}

// What check-config writes before the failure: a few lines of the explanation.
constexpr std::size_t kBeforeTheFailure = 200;

// Takes what is written one byte at a time, and throws once the explanation is under way.
class FailingOutput : public std::streambuf {
 public:
  // Takes the failure as a function, so one class can throw different kinds of exception. It never
  // calls setp, so there is no buffer to fill, and each character written arrives at overflow on
  // its own.
  explicit FailingOutput(std::function<void()> fail) : fail_(std::move(fail)) {}
  // Public so that the test can read afterwards how far the check got before it was stopped.
  std::size_t written = 0;

 protected:
  // Returning the byte reports it as written. The first 200 bytes are accepted this way; the 201st
  // raises the count above the limit and calls fail_, which throws before anything is returned.
  int_type overflow(int_type byte) override {
    if (++written > kBeforeTheFailure) {
      fail_();
    }
    return byte;
  }

 private:
  std::function<void()> fail_;
};

// Where the check cannot finish (its memory runs out, a write fails), it fails with 1 and says
// what stopped it, escaped as every shown text is, whatever was thrown in the middle of the
// explanation: never an abort.
TEST(CheckConfigThatCannotFinish, FailsAndSaysWhatStoppedIt) {
  struct Failure {
    const char* name;
    std::function<void()> fail;
    std::string said;
  };
  const std::vector<Failure> failures = {
      {"memory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"another exception", [] { throw std::runtime_error("disk full\x1b[2J"); },
       "disk full\\u001B[2J"},
  };
  const sandbox::TemporaryDirectory folder;
  const std::filesystem::path file = folder.Path() / "config.json";
  // The unquoted yes is a syntax error, so the check has an explanation to print. It has to be
  // longer than 200 bytes, or the failure would never be reached.
  std::ofstream(file, std::ios::binary) << R"({"General": {"AllowedGroup": yes}})";
  sandbox::check_config::CheckConfigOptions options;
  options.files = {file.string()};
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    // A new buffer for each failure starts its count at zero. The stream above it is new as well,
    // since one that has failed keeps its error state and would refuse further output.
    FailingOutput output(failure.fail);
    std::ostream out(&output);
    // By default a stream catches what its buffer throws and merely sets badbit, and the check
    // would go on without noticing. With this mask the original exception is thrown on to the
    // caller, so its message can be reported.
    out.exceptions(std::ios::badbit);  // what the buffer throws reaches the check
    std::ostringstream errors;
    // The report goes to a separate stream because the first one can no longer be written to. The
    // call has to return 1 by itself; an exception that escaped from it would fail the test.
    EXPECT_EQ(sandbox::check_config::CheckConfigsOrSayWhyNot(options, out, errors), 1);
    EXPECT_EQ(errors.str(), "cradlebond-sandbox check-config: the check could not finish: " +
                                failure.said + "\n");
    // Proves that the failure struck in the middle of the explanation. Had the check printed less
    // than that, the exception would never have been thrown.
    EXPECT_GT(output.written, kBeforeTheFailure);
  }
}

}  // namespace
