// check-config's record for a file is the one the server writes when it starts with that file,
// given the file or, as an owner checks a server, the server's folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "real_plugin_host.hpp"
#include "sandbox/check_config/check_config.hpp"
#include "sandbox/check_config/config_verdict.hpp"
#include "sandbox/platform/host_text.hpp"

namespace {

struct SameRecord {
  const char* name;
  std::string bytes;
};

// The one record of the start, which writes no other at a load.
std::optional<std::string> ServersRecord(const RealPluginHost& session) {
  std::vector<std::string> records = session.LogTexts("error");
  const std::vector<std::string> warnings = session.LogTexts("warning");
  records.insert(records.end(), warnings.begin(), warnings.end());
  EXPECT_LE(records.size(), 1U);
  return records.empty() ? std::nullopt : std::optional(records.front());
}

TEST(ConfigRecords, CheckConfigGivesTheRecordTheServerWrites) {
  const std::string word = R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
    "AllowAdultImprinting": false, "ImprintCommand": )";
  const std::vector<SameRecord> files = {
      {"a good file", word + R"("/imprint"}})"},
      {"an empty command word", word + R"(""}})"},
      {"a missing key", R"({"General": {"RequireGroupToImprint": true}})"},
      {"a value of the wrong type", word + "[]}}"},
      {"a top level that is no object", "[1]"},
      {"a parse error", R"({"General": {"RequireGroupToImprint": tru}})"},
      {"a huge string that never ends",
       R"({"General": {"AllowedGroup": ")" + std::string(100'000, 'a')},
  };
  for (const SameRecord& file : files) {
    SCOPED_TRACE(file.name);
    RealPluginHost session;
    session.WriteConfigText(file.bytes);
    // A refused start fails the load where the loader hears of it (Windows); its record stays.
    static_cast<void>(session.Load());
    const std::optional<std::string> server = ServersRecord(session);
    if (session->IsLoaded()) {
      session->Unload();
    }
    EXPECT_EQ(sandbox::check_config::JudgeConfig(session.ConfigFileInRecords()).record, server);
    std::ostringstream out;
    sandbox::check_config::CheckConfigs(
        {.files = {},
         .server_dir = sandbox::platform::Utf8FromPath(session.ServerDir()),
         .json = true},
        out);
    const nlohmann::json verdict = nlohmann::json::parse(out.str());
    EXPECT_EQ(verdict["record"].is_null() ? std::nullopt
                                          : std::optional(verdict["record"].get<std::string>()),
              server);
  }
}

// Characters a player does not see, or that the host takes for the end of the word: spaces of
// every kind, line breaks, controls, format characters, a mark with nothing before it, fillers and
// the two symbols that stand for no character.
constexpr const char* kUnseenCharacters[] = {
    "0020", "00A0", "2007", "3000", "0009", "000A", "000D", "0085", "001B", "2028", "2029", "200B",
    "200D", "2060", "FEFF", "00AD", "202E", "2066", "180E", "034F", "3164", "2800", "FFFC",
};

enum class Place { kStart, kAfterTheSlash, kMiddle, kEnd, kAlone };

// The word in the file's JSON, the character written as its escape.
std::string WordAt(Place place, const std::string& escape) {
  switch (place) {
    case Place::kStart:
      return escape + "/imprint";
    case Place::kAfterTheSlash:
      return "/" + escape + "imprint";
    case Place::kMiddle:
      return "/imp" + escape + "rint";
    case Place::kEnd:
      return "/imprint" + escape;
    case Place::kAlone:
      break;
  }
  return escape;
}

const char* PlaceName(Place place) {
  constexpr const char* kNames[] = {"start", "after_slash", "middle", "end", "alone"};
  return kNames[static_cast<int>(place)];
}

using UnseenCase = std::tuple<const char*, Place>;

class UnseenInTheWord : public testing::TestWithParam<UnseenCase> {};

std::vector<std::string> WarningsOf(const nlohmann::json& verdict) {
  std::vector<std::string> warnings;
  for (const nlohmann::json& problem : verdict["diagnostics"]) {
    if (problem["severity"] == "warning") {
      warnings.push_back(problem["message"].get<std::string>());
    }
  }
  return warnings;
}

// The plugin warns of the character wherever it stands, and check-config shows the plugin's own
// warnings and fails a strict check on them.
TEST_P(UnseenInTheWord, IsWarnedOfByThePluginAndFailsAStrictCheck) {
  const auto [code, place] = GetParam();
  const std::string escape = std::string("\\u") + code;
  RealPluginHost session;
  session.WriteConfigText(R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
    "AllowAdultImprinting": false, "ImprintCommand": ")" +
                          WordAt(place, escape) + "\"}}");
  ASSERT_TRUE(session.Load());
  const std::vector<std::string> warnings = session.LogTexts("warning");
  session->Unload();
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.front().find(std::string("holds U+") + code), std::string::npos)
      << warnings.front();
  // The record writes the character as the file does, never the character itself; a space
  // shows.
  EXPECT_NE(warnings.front().find(code == std::string("0020") ? " " : escape), std::string::npos)
      << warnings.front();

  std::ostringstream out;
  const int status = sandbox::check_config::CheckConfigs(
      {.files = {},
       .server_dir = sandbox::platform::Utf8FromPath(session.ServerDir()),
       .json = true,
       .strict = true},
      out);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(WarningsOf(nlohmann::json::parse(out.str())), warnings);
}

INSTANTIATE_TEST_SUITE_P(Table, UnseenInTheWord,
                         testing::Combine(testing::ValuesIn(kUnseenCharacters),
                                          testing::Values(Place::kStart, Place::kAfterTheSlash,
                                                          Place::kMiddle, Place::kEnd,
                                                          Place::kAlone)),
                         [](const testing::TestParamInfo<UnseenCase>& tested) {
                           return std::string("U") + std::get<0>(tested.param) + "_" +
                                  PlaceName(std::get<1>(tested.param));
                         });

}  // namespace
