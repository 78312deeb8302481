// check-config for a server owner: the verdict, the settings, and what is wrong with a file.
#include "sandbox/cli/check_config.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/cli/temporary_directory.hpp"

namespace {

struct CheckCase {
  const char* name;
  std::optional<std::string> file;  // none: no file at all
  int status;
  std::string printed_start;           // the start of what goes to standard output
  std::vector<std::string> explained;  // each in what goes to standard error
};

std::ostream& operator<<(std::ostream& out, const CheckCase& c) { return out << c.name; }

std::string Settings(bool group, const char* name, bool adults, const char* word) {
  std::ostringstream json;
  json << R"({"General": {"RequireGroupToImprint": )" << (group ? "true" : "false")
       << R"(, "AllowedGroup": ")" << name << R"(", "AllowAdultImprinting": )"
       << (adults ? "true" : "false") << R"(, "ImprintCommand": ")" << word << "\"}}\n";
  return json.str();
}

const char* kWouldNotStart =
    "The plugin would not start with this file. On a server its log would show one error "
    "record,\n  Cradlebond did not start: cannot use the configuration file PATH: [json.exception.";

class CheckConfig : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckConfig, GivesTheVerdictAndExplainsIt) {
  const sandbox::cli::TemporaryDirectory folder;
  const std::filesystem::path file = folder.Path() / "config.json";
  if (GetParam().file) {
    std::ofstream(file, std::ios::binary) << *GetParam().file;
  }
  std::ostringstream out;
  std::ostringstream notes;
  EXPECT_EQ(sandbox::cli::CheckConfig(file, out, notes), GetParam().status);
  EXPECT_EQ(out.str().substr(0, GetParam().printed_start.size()), GetParam().printed_start);
  for (const std::string& part : GetParam().explained) {
    EXPECT_NE(notes.str().find(part), std::string::npos) << "missing: " << part << "\nin:\n"
                                                         << notes.str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckConfig,
    ::testing::Values(
        CheckCase{"GroupRule",
                  Settings(true, "Breeders", false, "/imprint"),
                  0,
                  "RequireGroupToImprint: true\nAllowedGroup: \"Breeders\"\n"
                  "AllowAdultImprinting: false\nImprintCommand: \"/imprint\"\n",
                  {"The plugin would start with this file:\n", "typing /imprint in the chat",
                   "only members of the permission group \"Breeders\" may imprint",
                   "only baby creatures can be imprinted", "\"Admins\" may imprint any creature"}},
        CheckCase{"OpenWithAdultsAndNoWord",
                  Settings(false, "", true, ""),
                  0,
                  "RequireGroupToImprint: false\n",
                  {"the command word is empty", "every player may imprint their own tribe's",
                   "adult creatures can be imprinted as well"}},
        CheckCase{"WordWithASpace",
                  Settings(false, "", false, "/im print"),
                  0,
                  "RequireGroupToImprint: false\n",
                  {"the command word \"/im print\" holds a space"}},
        CheckCase{"NoFile",
                  std::nullopt,
                  0,
                  "RequireGroupToImprint: false\nAllowedGroup: \"\"\n",
                  {"cannot be opened; the plugin starts with its initial values",
                   "would start with its initial values", "the command word is empty"}},
        CheckCase{"TrailingComma",
                  "{\n  \"General\": {\n    \"ImprintCommand\": \"/imprint\",\n  }\n}\n",
                  1,
                  "[json.exception.parse_error.101] parse error at line 4, column 3",
                  {"The file is not valid JSON here:\n  4 |   }\n    |   ^\n",
                   "JSON allows no comma after the last entry", kWouldNotStart,
                   "\"ImprintCommand\": \"/imprint\""}},
        CheckCase{
            "MarkUnderATabbedLine",
            "{\"General\": {\n\t\"RequireGroupToImprint\": tru}}",
            1,
            "[json.exception.parse_error.101] parse error at line 2, column 30",
            {"  2 | \t\"RequireGroupToImprint\": tru}}\n    | \t" + std::string(28, ' ') + "^\n"}},
        CheckCase{"EmptyFile",
                  "",
                  1,
                  "[json.exception.parse_error.101]",
                  {"The file is empty. An empty file is not the same as no file"}},
        CheckCase{"CutShort",
                  "{\"General\": {\n",
                  1,
                  "[json.exception.parse_error.101]",
                  {"The file ends before its JSON is complete."}},
        CheckCase{"ValuesOfTheWrongKind",
                  R"({"General": {"RequireGroupToImprint": "yes", "AllowAdultImprinting": 1}})",
                  1,
                  "[json.exception.type_error.302] type must be boolean, but is string\n",
                  {"General.RequireGroupToImprint must be true or false; the file has \"yes\".\n",
                   "General.AllowedGroup is missing or null; it must be a text",
                   "General.AllowAdultImprinting must be true or false; the file has 1.\n",
                   "General.ImprintCommand is missing or null", kWouldNotStart}},
        CheckCase{"GeneralNotAnObject",
                  R"({"General": [true]})",
                  1,
                  "[json.exception.type_error.305]",
                  {"\"General\" must be an object holding the four settings; the file has "
                   "[true]."}},
        CheckCase{"NotAnObject",
                  "[1, 2]",
                  1,
                  "[json.exception.type_error.305]",
                  {"The file must hold one JSON object", "it holds [1,2]."}}),
    [](const ::testing::TestParamInfo<CheckCase>& tested) {
      return std::string(tested.param.name);
    });

TEST(CheckConfigOfAFolder, SaysItCannotBeOpenedAndTheInitialValuesApply) {
  const sandbox::cli::TemporaryDirectory folder;
  std::ostringstream out;
  std::ostringstream notes;
  EXPECT_EQ(sandbox::cli::CheckConfig(folder.Path(), out, notes), 0);
  EXPECT_NE(notes.str().find("cannot be opened"), std::string::npos);
  EXPECT_NE(notes.str().find("would start with its initial values"), std::string::npos);
}

}  // namespace
