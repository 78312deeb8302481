// A start can fail for other reasons than the configuration file. Each failure gets its own
// error record, only the reader's errors are reported as the file's, and a chat command that
// was registered before the failure is gone when the start has failed: the host would
// otherwise hand messages to a plugin that is not running, or that the system unloads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_units.hpp"
#include "real_plugin_host.hpp"

namespace {

constexpr const char* kNotStarted = "Cradlebond did not start: ";
constexpr const char* kFileRefused = "cannot use the configuration file";

struct Failure {
  const char* name;
  const char* config;          // the file's text
  const char* removed_member;  // "" for none
  const char* timer_failure;   // "" for a working timer
  std::string record;          // after kNotStarted
};

TEST(FailedStart, EachFailureHasItsOwnRecordAndLeavesNoCommand) {
  const char* good = R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "Breeders",
    "AllowAdultImprinting": false, "ImprintCommand": "/imprint"}})";
  const std::vector<Failure> failures = {
      {"the file", "[1, 2", "", "",
       std::string(kFileRefused) +
           " {path}: [json.exception.parse_error.101] parse error at line 1, "
           "column 6: syntax error while parsing array - unexpected end of "
           "input; expected ']'"},
      {"the allocator, while the file is read", good, "FMemory.Malloc", "",
       "the host finds no game member FMemory.Malloc"},
      {"the timer, after the command was registered", good, "", "the host's timer is stopped",
       "the host's timer is stopped"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    RealPluginHost session;
    session.WriteConfigText(failure.config);
    session->GetWorld().AddPlayer("alice", {});
    if (*failure.removed_member != '\0') {
      session->GameMembersRemoved().Remove(failure.removed_member);
    }
    session->SetTimerFailure(failure.timer_failure);
    session.Load();
    if (*failure.removed_member != '\0') {
      session->GameMembersRemoved().Restore(failure.removed_member);
    }
    session->SetTimerFailure("");

    std::string record = failure.record;
    if (const std::size_t at = record.find("{path}"); at != std::string::npos) {
      record.replace(at, 6, session.ConfigFileInRecords());
    }
    EXPECT_EQ(session.LogTexts("error"), std::vector<std::string>{kNotStarted + record});
    EXPECT_EQ(session->RegisteredCommand(), std::nullopt);
    session->Say("alice", "/imprint");
    EXPECT_EQ(session->Events().OfKind(sandbox::EventKind::kChat).size(), 1U);
    session->Wait(120'000'000);
    EXPECT_TRUE(session->Events().OfKind(sandbox::EventKind::kPermissions).empty())
        << "a refresh ran";
    if (session->IsLoaded()) {
      session->Unload();
    }
    EXPECT_EQ(session->OutstandingBlocks(), 0U);

    // The host starts the plugin again once the cause is gone.
    session.WriteConfigText(good);
    ASSERT_TRUE(session.Load());
    EXPECT_EQ(session->RegisteredCommand(), test_support::Units(u"/imprint"));
    session->Unload();
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
  }
}

}  // namespace
