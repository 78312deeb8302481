// check-config's record for a file is the one the server writes when it starts with that file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "real_plugin_host.hpp"
#include "sandbox/check_config/config_verdict.hpp"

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
    ASSERT_TRUE(session.Load());
    const std::optional<std::string> server = ServersRecord(session);
    if (session->IsLoaded()) {
      session->Unload();
    }
    EXPECT_EQ(sandbox::check_config::JudgeConfig(session->ConfigFile().string()).record, server);
  }
}

}  // namespace
