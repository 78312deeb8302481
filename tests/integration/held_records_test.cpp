// A record the plugin makes inside a task or callback, while its thread holds the resident
// library's load lock (the command's missing game member, a refresh step's warning), is written
// only once that hold is released. An unload waits for the hold inside the system loader, and a
// record's way may need that loader: written inside, it would hang both. A sink of the host's
// asks the resident library, as each record reaches it, whether the writing thread holds the lock.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "common/once_names.hpp"
#include "host/host_api.hpp"
#include "member_and_admin.hpp"
#include "platform/dynamic_library.hpp"
#include "resident/resident_interface.hpp"

namespace {

using namespace member_and_admin;

// The resident library the plugin binds: the same one, already loaded, and pinned by it.
const cradlebond::resident::Interface* BoundResident() {
  std::string error;
  const cradlebond::platform::LibraryHandle library = cradlebond::platform::OpenLibrary(
      sandbox::ExecutableDirectory() / cradlebond::platform::LibraryFileName("CradlebondResident"),
      error);
  if (library == nullptr) {
    ADD_FAILURE() << "cannot bind the resident library: " << error;
    return nullptr;
  }
  const auto get = reinterpret_cast<const cradlebond::resident::Interface* (*)()>(
      cradlebond::platform::FindSymbol(library, "CradlebondResidentInterface"));
  const cradlebond::resident::Interface* bound = get == nullptr ? nullptr : get();
  if (bound == nullptr || bound->version != cradlebond::resident::kInterfaceVersion) {
    ADD_FAILURE() << "the resident library is of another interface";
    return nullptr;
  }
  return bound;
}

struct Written {
  std::string text;
  bool inside_hold;  // the writing thread held the load lock
};

class HoldWatchingSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit HoldWatchingSink(const cradlebond::resident::Interface& resident)
      : resident_(resident) {}

  std::vector<Written> Records() {
    const std::lock_guard lock(mutex_);
    return records_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    records_.push_back(
        {std::string(message.payload.data(), message.payload.size()), resident_.holds_load_lock()});
  }
  void flush_() override {}

 private:
  const cradlebond::resident::Interface& resident_;
  std::vector<Written> records_;
};

// On the host's sinks for as long as it lives; the plugin's loggers take the sinks at its start.
class WatchedSinks {
 public:
  explicit WatchedSinks(const cradlebond::resident::Interface& resident)
      : sink_(std::make_shared<HoldWatchingSink>(resident)) {
    GetLogSinks().push_back(sink_);
  }
  ~WatchedSinks() { std::erase(GetLogSinks(), sink_); }
  WatchedSinks(const WatchedSinks&) = delete;
  WatchedSinks& operator=(const WatchedSinks&) = delete;

  HoldWatchingSink& operator*() const { return *sink_; }
  HoldWatchingSink* operator->() const { return sink_.get(); }

 private:
  std::shared_ptr<HoldWatchingSink> sink_;
};

std::size_t Count(const std::vector<Written>& records, const std::string& text) {
  std::size_t count = 0;
  for (const Written& record : records) {
    count += record.text.find(text) != std::string::npos ? 1 : 0;
  }
  return count;
}

struct HoldCase {
  const char* name;  // also what gtest prints of it
  // Before the load, then after it; the record the case makes contains `record`.
  void (*prepare)(RealPluginHost& session);
  void (*drive)(RealPluginHost& session);
  const char* record;
};

void PrintTo(const HoldCase& each, std::ostream* out) { *out << each.name; }

class HeldRecords : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HeldRecords, AreWrittenOnlyOnceTheirThreadHoldsNoLoadLock) {
  const HoldCase& each = GetParam();
  const cradlebond::resident::Interface* resident = BoundResident();
  ASSERT_NE(resident, nullptr);
  const WatchedSinks sinks(*resident);
  {
    RealPluginHost session;
    Populate(session);
    each.prepare(session);
    ASSERT_TRUE(session.Load());
    each.drive(session);
    session->Settle();
    // Written once the call that made it was over, not left for the unload.
    EXPECT_EQ(Count(sinks->Records(), each.record), 1U);
    session->Unload();
  }
  const std::vector<Written> records = sinks->Records();
  EXPECT_EQ(Count(records, each.record), 1U);
  for (const Written& record : records) {
    EXPECT_FALSE(record.inside_hold) << "written inside a hold: " << record.text;
  }
}

void PermissionsAbsent(RealPluginHost& session) {
  session->SetPermissionsMode(sandbox::PermissionsMode::kAbsent);
}

void FirstRefresh(RealPluginHost& session) { session->Wait(30 * kSeconds); }

INSTANTIATE_TEST_SUITE_P(
    InsideAHold, HeldRecords,
    ::testing::Values(HoldCase{
                          "command_meets_a_missing_game_member",
                          [](RealPluginHost& session) {
                            session->GameMembersRemoved().Remove("AActor.TargetingTeam");
                          },
                          [](RealPluginHost& session) { session->Command("member", "/imprint"); },
                          "Game member not found: AActor.TargetingTeam."},
                      HoldCase{"refresh_cannot_bind_the_permissions_plugin", &PermissionsAbsent,
                               &FirstRefresh, "Group members not refreshed: cannot bind"},
                      HoldCase{"refresh_on_its_own_thread", &PermissionsAbsent,
                               [](RealPluginHost& session) { session->Wait(30 * kSeconds, true); },
                               "Group members not refreshed: cannot bind"},
                      HoldCase{"refresh_cannot_make_the_group_name",
                               [](RealPluginHost& session) {
                                 session->GameMembersRemoved().Remove("FMemory.Realloc");
                               },
                               &FirstRefresh, "the host finds no game member FMemory.Realloc"},
                      HoldCase{"refresh_meets_a_malformed_answer",
                               [](RealPluginHost& session) {
                                 session->SetPermissionsCorruption(
                                     sandbox::PermissionsCorruption::kNullData);
                               },
                               &FirstRefresh, "answered with a malformed array"},
                      HoldCase{"refresh_works_again", &PermissionsAbsent,
                               [](RealPluginHost& session) {
                                 session->Wait(30 * kSeconds);
                                 session->SetPermissionsMode(sandbox::PermissionsMode::kPresent);
                                 session->Wait(30 * kSeconds);
                               },
                               "Group members refreshed again"}),
    test_support::NameField());

// A host that keeps one hold going while records are made inside it, through a stand-in for the
// plugin's command: the records wait for the end of the hold, and only so many of them.
struct Flood {
  const cradlebond::resident::Interface* resident = nullptr;
  HoldWatchingSink* sink = nullptr;
  int round = 0;
  std::size_t written_inside = 0;
};
Flood flood;
constexpr int kFloodRecords = 1000;

std::string FloodText(int round, int record) {
  return "round " + std::to_string(round) + " record " + std::to_string(record);
}

void FloodingCommand(AShooterPlayerController* /*controller*/, FString* /*message*/,
                     EChatSendMode::Type /*mode*/) {
  for (int record = 0; record < kFloodRecords; ++record) {
    flood.resident->keep_record(cradlebond::resident::RecordLevel::kWarning,
                                FloodText(flood.round, record).c_str());
  }
  flood.written_inside = flood.sink->Records().size();
}

TEST(KeptRecords, AFloodInsideOneHoldWaitsForItsEndAndIsBounded) {
  flood.resident = BoundResident();
  ASSERT_NE(flood.resident, nullptr);
  const WatchedSinks sinks(*flood.resident);
  flood.sink = &*sinks;
  flood.resident->begin_load();
  flood.resident->make_record_writer("Cradlebond", "%D %R [%n][%l] %v");
  ArkApi::ChatCommandCallback callback;
  flood.resident->make_chat_callback(&FloodingCommand, &callback);

  std::size_t before = 0;
  for (flood.round = 0; flood.round < 2; ++flood.round) {
    SCOPED_TRACE(flood.round);
    callback(nullptr, nullptr, EChatSendMode::Type{});
    EXPECT_EQ(flood.written_inside, before) << "written before the hold ended";
    const std::vector<Written> records = sinks->Records();
    // The records kept, then one that counts the rest.
    ASSERT_GE(records.size(), before + 2);
    const std::size_t kept = records.size() - before - 1;
    EXPECT_LT(kept, static_cast<std::size_t>(kFloodRecords));
    // Every game member a load names once, each one record, fits in.
    EXPECT_GE(kept, cradlebond::OnceNames::kSlots);
    for (std::size_t i = 0; i < kept; ++i) {
      EXPECT_EQ(records[before + i].text, FloodText(flood.round, static_cast<int>(i)));
    }
    EXPECT_EQ(records.back().text,
              std::to_string(kFloodRecords - kept) +
                  " more records of Cradlebond made during one call of the host were not "
                  "written: at most 64 wait for the end of a call, and this one went on long "
                  "enough to make more. The records above are the first; the host kept the call "
                  "from ending, so see its own records.");
    for (std::size_t i = before; i < records.size(); ++i) {
      EXPECT_FALSE(records[i].inside_hold);
    }
    before = records.size();
  }
  flood.resident->end_load(false);
}

}  // namespace
