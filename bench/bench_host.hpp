#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "in_process_host.hpp"

namespace bench {

// A sandbox session in the benchmark's own process with a server folder of its own and the
// plugin's configuration written: the group "Breeders" required, adults not allowed, the word
// "/imprint".
class BenchHost : public InProcessHost {
 public:
  // `messages`: the file's "Messages" as JSON text, or none; `log_imprints`: the file turns on
  // the record of each imprint.
  explicit BenchHost(bool trace = false, std::string_view messages = {}, bool log_imprints = false);

  // Loads the real plugin library built beside the benchmark; aborts the run when it cannot.
  void Load();
  // Runs the timer until the plugin has fetched its member lists once.
  void AwaitFirstRefresh();
  // Moves the clock to the first refresh and returns once it is inside its first query,
  // without waiting for it to finish.
  void AwaitFirstQuery();
};

// Drops the session's records every few hundred iterations, outside the timed part, so that
// the events of a long run neither pile up in memory nor crowd the caches: with thousands kept,
// the same command varied by a tenth from one repetition to the next.
class RecordTrimmer {
 public:
  RecordTrimmer(benchmark::State& state, sandbox::Session& session)
      : state_(state), session_(session) {}

  void Tick() {
    if (++ticks_ % kInterval == 0) {
      state_.PauseTiming();
      session_.ForgetRecords();
      state_.ResumeTiming();
    }
  }

 private:
  static constexpr std::uint64_t kInterval = 256;
  benchmark::State& state_;
  sandbox::Session& session_;
  std::uint64_t ticks_ = 0;
};

}  // namespace bench
