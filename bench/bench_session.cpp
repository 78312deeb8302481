/*
 * Prepares a session built on ServerSession for a benchmark: configuration first, in the
 * constructor, then the plugin through Load, then one of the waits for its first refresh.
 */
#include "bench/bench_session.hpp"

#include <cstdio>
#include <cstdlib>

#include "plugin_config_text.hpp"

namespace bench {
namespace {

constexpr std::int64_t kFirstRefreshMicroseconds = 60'000'000;

}  // namespace

BenchSession::BenchSession(bool trace) : ServerSession(FreshFolder("cradlebond-bench-"), trace) {
  if (!GetSession().WriteConfig(PluginConfigText(true, "Breeders", false, "/imprint"))) {
    std::fprintf(stderr, "cannot write %s\n", GetSession().ConfigFile().c_str());
    std::abort();
  }
}

void BenchSession::Load() {
  const std::filesystem::path plugin = PluginPath();
  // Aborting ends the whole process, so a caller has no result to check once this returns.
  if (!GetSession().Load(plugin)) {
    std::fprintf(stderr, "cannot load the plugin %s\n", plugin.c_str());
    std::abort();
  }
}

void BenchSession::AwaitFirstRefresh() { GetSession().Wait(kFirstRefreshMicroseconds); }

void BenchSession::AwaitFirstQuery() { GetSession().Wait(kFirstRefreshMicroseconds, true); }

}  // namespace bench
