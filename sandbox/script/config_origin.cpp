/*
 * Makes log events that mention the copied configuration file point to the script's own file. The
 * constructor fixes the path to search for and Set records the current origin. ForJson and
 * ForTranscript both ask Origin, which yields nothing for an event that does not concern the copy;
 * such an event is returned unchanged, and any other is edited in a copy. The mutex guards the
 * origin alone, as the searched path stays as constructed.
 */
#include "sandbox/script/config_origin.hpp"

#include <system_error>
#include <utility>

#include "config/read_config.hpp"

namespace sandbox::script {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, or the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

ConfigOrigin::ConfigOrigin(const std::filesystem::path& server_dir) {
  // The host reports its folder without a trailing separator, and the plugin appends its own.
  std::string dir = server_dir.string();
  // "srv//" becomes "srv", while a lone "/" stays.
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) {
    dir.pop_back();
  }
  copy_ = dir + cradlebond::kConfigFileSuffix;
}

void ConfigOrigin::Set(std::optional<std::filesystem::path> file) {
  std::optional<std::string> shown;
  if (file) {
    // As a person in the current folder would type it.
    std::error_code ignored;
    // With /srv as the current folder, /srv/cfg/a.json is shown as cfg/a.json.
    const std::filesystem::path relative =
        file->lexically_normal().lexically_proximate(std::filesystem::current_path(ignored));
    shown = (relative.empty() ? *file : relative).string();
  }
  const std::lock_guard lock(mutex_);
  origin_ = std::move(shown);
}

std::optional<std::string> ConfigOrigin::Origin(const Event& event) const {
  // The order matters: the subscript needs an existing key, and get_ref throws for a value that is
  // not a string.
  if (KindOf(event) != EventKind::kLog || !event.contains("text") || !event["text"].is_string() ||
      event["text"].get_ref<const std::string&>().find(copy_) == std::string::npos) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  return origin_;
}

Event ConfigOrigin::ForJson(const Event& event) const {
  const std::optional<std::string> origin = Origin(event);
  if (!origin) {
    return event;
  }
  Event named = event;
  named["config_file"] = *origin;
  return named;
}

Event ConfigOrigin::ForTranscript(const Event& event) const {
  const std::optional<std::string> origin = Origin(event);
  if (!origin) {
    return event;
  }
  Event named = event;
  const std::string beside = *origin + " (copied into the temporary server folder)";
  for (const char* field : {"text", "line"}) {
    if (named.contains(field) && named[field].is_string()) {
      ReplaceAll(named[field].get_ref<std::string&>(), copy_, beside);
    }
  }
  return named;
}

}  // namespace sandbox::script
