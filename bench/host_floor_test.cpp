// The floor is only a floor if it asks the host and the game for exactly what the plugin asks
// for: the same lookups by name, the same calls with the same arguments, the same allocator
// sizes, in the same order. Compared here through the sandbox's trace, for every case the
// benchmarks measure.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench/command_cases.hpp"
#include "line_diff.hpp"
#include "sandbox/host/event_log.hpp"

namespace bench {

void PrintTo(const CommandCase& command, std::ostream* out) { *out << '"' << command.word << '"'; }

namespace {

// The lookups and calls since `first`, with allocator blocks renamed in the order they first
// appear, so that two runs that allocate alike compare equal.
std::vector<sandbox::Event> HostRequests(sandbox::Session& session, std::size_t first) {
  const std::vector<sandbox::Event> events = session.Events().All();
  std::map<std::string, std::string> block_names;
  const auto rename = [&block_names](sandbox::Event& value, auto& self) -> void {
    if (value.is_string() && value.get<std::string>().starts_with("block#")) {
      const auto [found, added] = block_names.try_emplace(
          value.get<std::string>(), "block" + std::to_string(block_names.size() + 1));
      value = found->second;
    } else if (value.is_structured()) {
      for (sandbox::Event& element : value) {
        self(element, self);
      }
    }
  };
  std::vector<sandbox::Event> requests;
  for (std::size_t i = first; i < events.size(); ++i) {
    if (sandbox::KindOf(events[i]) == sandbox::EventKind::kLookup ||
        sandbox::KindOf(events[i]) == sandbox::EventKind::kCall) {
      sandbox::Event request = events[i];
      request.erase("t");
      rename(request, rename);
      requests.push_back(std::move(request));
    }
  }
  return requests;
}

class FloorMatchesPlugin : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FloorMatchesPlugin, SameLookupsCallsAndAllocatorSizesInTheSameOrder) {
  const CommandCase& command = GetParam();
  CommandWorld world(/*trace=*/true);
  world.AimAt(command.aim);
  sandbox::Session& session = *world.Host();
  FString message(command.word);
  HostFloor floor(world.Controller(), command.outcome, command.word);

  const std::size_t plugin_start = session.Events().Size();
  world.Send(message);
  const std::vector<sandbox::Event> plugin = HostRequests(session, plugin_start);
  const std::size_t floor_start = session.Events().Size();
  floor.Run();
  const std::vector<sandbox::Event> host_floor = HostRequests(session, floor_start);

  ASSERT_FALSE(plugin.empty());
  EXPECT_PRED_FORMAT2(test_support::SameLines, sandbox::Event(plugin).dump(1),
                      sandbox::Event(host_floor).dump(1));
}

INSTANTIATE_TEST_SUITE_P(EveryMeasuredCommand, FloorMatchesPlugin,
                         ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                           const std::string name(param.param.name);
                           return name.empty() ? std::string("imprinted") : name.substr(1);
                         });

}  // namespace
}  // namespace bench
