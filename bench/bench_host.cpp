/*
 * Prepares a sandbox host for a benchmark: the constructor writes the plugin's configuration into
 * a fresh folder, Load brings in the plugin, and the two waits then run the session's clock
 * towards the first refresh. A configuration that cannot be written or a plugin that cannot be
 * loaded ends the process, so nothing is measured on a half-prepared host.
 */
#include "bench/bench_host.hpp"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "plugin_config_text.hpp"

namespace bench {
namespace {

constexpr std::int64_t kFirstRefreshMicroseconds = 30'000'000;

}  // namespace

BenchHost::BenchHost(bool trace, std::string_view messages, bool log_imprints)
    : InProcessHost(FreshFolder("cradlebond-bench-"), trace) {
  const LaterKeys later{.cooldown_seconds = std::nullopt,
                        .log_imprints = log_imprints ? std::optional(true) : std::nullopt};
  nlohmann::json file = nlohmann::json::parse(
      PluginConfigText({.require_group = true, .group = "Breeders"}, std::nullopt, later));
  if (!messages.empty()) {
    // Replaces any "Messages" the generated text already holds; malformed JSON makes parse throw.
    file["Messages"] = nlohmann::json::parse(messages);
  }
  if (!GetSession().WriteConfig(file.dump(2))) {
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
