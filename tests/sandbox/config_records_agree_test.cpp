// check-config's record for a file is the one the server writes when it starts with that file,
// given the file or, as an owner checks a server, the server's folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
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

}  // namespace
