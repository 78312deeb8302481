#include "bench/bench_host.hpp"

#include <cstdio>
#include <cstdlib>

#include "plugin_config_text.hpp"

namespace bench {
namespace {

constexpr std::int64_t kFirstRefreshMicroseconds = 30'000'000;

}  // namespace

BenchHost::BenchHost(bool trace) : InProcessHost(FreshFolder("cradlebond-bench-"), trace) {
  if (!GetSession().WriteConfig(PluginConfigText({.require_group = true, .group = "Breeders"}))) {
    std::fprintf(stderr, "cannot write %s\n", GetSession().ConfigFile().c_str());
    std::abort();
  }
}

void BenchHost::Load() {
  const std::filesystem::path plugin = PluginPath();
  if (!GetSession().Load(plugin)) {
    std::fprintf(stderr, "cannot load the plugin %s\n", plugin.c_str());
    std::abort();
  }
}

void BenchHost::AwaitFirstRefresh() { GetSession().Wait(kFirstRefreshMicroseconds); }

void BenchHost::AwaitFirstQuery() { GetSession().Wait(kFirstRefreshMicroseconds, true); }

}  // namespace bench
