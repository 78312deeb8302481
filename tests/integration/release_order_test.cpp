// What the stop gives back to the game's allocator, and in which order, seen in the trace of the
// real library's unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "real_plugin_host.hpp"

namespace {

constexpr std::int64_t kSeconds = 1'000'000;

// The allocator calls among `events`, from index `from` on, as "Malloc:<block>" and
// "Free:<block>".
std::vector<std::string> AllocatorCalls(const std::vector<sandbox::Event>& events,
                                        std::size_t from = 0) {
  std::vector<std::string> calls;
  for (std::size_t i = from; i < events.size(); ++i) {
    const sandbox::Event& event = events[i];
    if (sandbox::KindOf(event) != sandbox::EventKind::kCall) {
      continue;
    }
    const std::string name = event["name"];
    if (name == "FMemory.Malloc") {
      calls.push_back("Malloc:" + event["result"].get<std::string>());
    } else if (name == "FMemory.Free") {
      calls.push_back("Free:" + event["args"][0].get<std::string>());
    } else if (name == "FMemory.Realloc") {
      calls.push_back("Realloc:" + event["args"][0].get<std::string>());
    }
  }
  return calls;
}

std::string BlockOf(const std::string& call) { return call.substr(call.find(':') + 1); }

// The calls without the blocks that are taken and given back among them, such as the console
// and RCON commands' words while they are registered or removed: what is left is what the
// process-wide values hold and release.
std::vector<std::string> Lasting(const std::vector<std::string>& calls) {
  std::vector<std::string> lasting;
  for (const std::string& call : calls) {
    const std::string block = BlockOf(call);
    const bool taken = std::find(calls.begin(), calls.end(), "Malloc:" + block) != calls.end();
    const bool given_back = std::find(calls.begin(), calls.end(), "Free:" + block) != calls.end();
    if (!(taken && given_back)) {
      lasting.push_back(call);
    }
  }
  return lasting;
}

TEST(ReleaseOrder, StopReleasesCommandThenGroupThenGroupListThenAdminList) {
  RealPluginHost session(/*trace=*/true);
  session.Configure({.group = "Breeders"});
  session->Groups().Add("Admins", {1});
  session->Groups().Add("Breeders", {2, 3});
  ASSERT_TRUE(session.Load());
  const std::vector<std::string> at_start = Lasting(AllocatorCalls(session->Events().All()));
  ASSERT_EQ(at_start.size(), 2U);  // the group name, then the command word, in file order
  const std::string group_block = BlockOf(at_start[0]);
  const std::string command_block = BlockOf(at_start[1]);

  session->Wait(30 * kSeconds);
  // Each refresh sizes a list once: the name "Admins", then per group the returned array and
  // the list's own storage.
  std::map<std::string, std::string> list_blocks;
  for (const sandbox::Event& event : session->Events().All()) {
    if (sandbox::KindOf(event) == sandbox::EventKind::kCall && event["name"] == "FMemory.Malloc" &&
        event["args"][0] == 8 * 1) {
      list_blocks["Admins"] = event["result"];
    } else if (sandbox::KindOf(event) == sandbox::EventKind::kCall &&
               event["name"] == "FMemory.Malloc" && event["args"][0] == 8 * 2) {
      list_blocks["Breeders"] = event["result"];
    }
  }
  ASSERT_EQ(list_blocks.size(), 2U);

  const std::size_t before_unload = session->Events().Size();
  session->Unload();
  EXPECT_EQ(Lasting(AllocatorCalls(session->Events().All(), before_unload)),
            (std::vector<std::string>{"Free:" + command_block, "Free:" + group_block,
                                      "Free:" + list_blocks["Breeders"],
                                      "Free:" + list_blocks["Admins"]}));
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

TEST(ReleaseOrder, ValuesThatNeverHadStorageMakeNoAllocatorCall) {
  RealPluginHost session(/*trace=*/true);  // no configuration file: every value stays initial
  ASSERT_TRUE(session.Load());
  session->Wait(120 * kSeconds);  // refreshes of empty groups leave the lists without storage
  const std::size_t before_unload = session->Events().Size();
  session->Unload();
  EXPECT_TRUE(Lasting(AllocatorCalls(session->Events().All(), before_unload)).empty());
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

}  // namespace
