/*
 * Writes the plugin's configuration and reads its last answer through the session; a failed write
 * throws, so a test stops there instead of running with another configuration.
 */
#include "plugin_session.hpp"

#include <stdexcept>

#include "plugin_config_text.hpp"

PluginSession::PluginSession(bool trace) : ServerSession(FreshFolder("cradlebond-test-"), trace) {}

void PluginSession::Configure(bool require_group, const std::string& group, bool allow_adults,
                              const std::string& command) const {
  WriteConfigText(PluginConfigText(require_group, group, allow_adults, command));
}

void PluginSession::WriteConfigText(const std::string& text) const {
  if (!GetSession().WriteConfig(text)) {
    throw std::runtime_error("cannot write " + GetSession().ConfigFile().string());
  }
}

// No notification, several, and a single one with empty text give the same "".
std::string PluginSession::LastAnswer() const {
  const std::vector<sandbox::Notification> answers = GetSession().LastNotifications();
  return answers.size() == 1 ? answers.front().text : std::string();
}
