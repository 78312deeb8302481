// A start can fail for other reasons than the configuration file. Each failure gets its own
// error record, only the reader's errors are reported as the file's, and a chat command that
// was registered before the failure is gone when the start has failed: the host would
// otherwise hand messages to a plugin that is not running, or that the system unloads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/shown_text.hpp"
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
           "input; expected ']'. The file is not valid JSON at line 1, column 6. Check the file "
           "with cradlebond-sandbox check-config."},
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
    // Nor a console or RCON command.
    EXPECT_EQ(session->Commands().ConsoleCount(), 0U);
    EXPECT_EQ(session->Commands().RconCount(), 0U);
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
    EXPECT_EQ(session->Commands().ConsoleCount(), 2U);  // status and reload
    EXPECT_EQ(session->Commands().RconCount(), 2U);
    session->Unload();
    EXPECT_EQ(session->Commands().ConsoleCount(), 0U);
    EXPECT_EQ(session->Commands().RconCount(), 0U);
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
  }
}

struct Refusal {
  const char* name;
  std::string bytes;
  const char* advice;  // what the record says to do, after the reader's text
};

// A refused file's record ends with what to do, and what it quotes of the file is escaped: the
// reader's text quotes what it last read, raw bytes and controls included.
TEST(FailedStart, ARefusalSaysWhatToDoAndHoldsNoRawByte) {
  const std::vector<Refusal> refusals = {
      {"UTF-16 with its byte-order mark", std::string("\xFF\xFE{\0\n\0}\0", 8),
       ". The file is UTF-16 (Notepad's Unicode): save it as UTF-8. Check the file with "
       "cradlebond-sandbox check-config."},
      {"UTF-16 without one", std::string("{\0}\0", 4),
       ". The file is UTF-16 (Notepad's Unicode): save it as UTF-8."},
      {"a byte that is no UTF-8", "{\"General\": {\"AllowedGroup\": \xFF\x1B[2J}}",
       ". The file is not valid JSON at line 1, column 30. Check the file with cradlebond-sandbox "
       "check-config."},
      {"a misspelt key",
       R"({"General": {"RequireGroupToImprnt": true, "AllowedGroup": "", "AllowAdultImprinting": false, "ImprintCommand": "/i"}})",
       ". The file has \"RequireGroupToImprnt\": did you mean RequireGroupToImprint? Check the "
       "file with cradlebond-sandbox check-config."},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    RealPluginHost session;
    session.WriteConfigText(refusal.bytes);
    static_cast<void>(session.Load());
    const std::vector<std::string> errors = session.LogTexts("error");
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors.front().find(refusal.advice), std::string::npos) << errors.front();
    EXPECT_EQ(cradlebond::ShownText(errors.front()), errors.front());
    if (session->IsLoaded()) {
      session->Unload();
    }
  }
}

}  // namespace
