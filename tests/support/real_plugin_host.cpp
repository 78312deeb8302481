/*
 * Drives the in-process session for tests: configuration text goes in through the session, and the
 * answers and log records are read back from it at each call, with nothing kept here.
 */
#include "real_plugin_host.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/host_api.hpp"

RealPluginHost::RealPluginHost(bool trace, std::filesystem::path permissions_library)
    : InProcessHost(FreshFolder("cradlebond-test-"), trace, std::move(permissions_library)) {}

void RealPluginHost::Configure(const PluginConfig& config) const {
  WriteConfigText(PluginConfigText(config));
}

void RealPluginHost::WriteConfigText(const std::string& text) const {
  // A failed write throws, so that a test cannot go on with the plugin reading an earlier
  // configuration or none.
  if (!GetSession().WriteConfig(text)) {
    throw std::runtime_error("cannot write " + GetSession().ConfigFile().string());
  }
}

std::string RealPluginHost::ConfigFileInRecords() const {
  return ArkApi::Tools::GetCurrentDir() + "/ArkApi/Plugins/Cradlebond/config.json";
}

std::string RealPluginHost::LastAnswer() const {
  const std::vector<sandbox::Notification> answers = GetSession().LastNotifications();
  // A repeated answer gives the empty text too, so a test that expects one notification fails on
  // two.
  return answers.size() == 1 ? answers.front().text : std::string();
}

std::vector<std::string> RealPluginHost::LogTexts(const std::string& level) const {
  std::vector<std::string> texts;
  for (const sandbox::Event& record : GetSession().Events().OfKind(sandbox::EventKind::kLog)) {
    if (record["level"] == level) {
      texts.push_back(record["text"].get<std::string>());
    }
  }
  return texts;
}

std::size_t RealPluginHost::CountLogs(const std::string& level, const std::string& text) const {
  const std::vector<std::string> texts = LogTexts(level);
  // Counts records, not occurrences: a text found twice in one record counts once.
  return static_cast<std::size_t>(
      std::count_if(texts.begin(), texts.end(),
                    [&](const std::string& t) { return t.find(text) != std::string::npos; }));
}
