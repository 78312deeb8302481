/*
 * Spells out severities, empties a capped problem list into a report, and looks up single settings
 * in by_key through the key of their Settings member.
 */
#include "sandbox/check_config/config_types.hpp"

#include <fmt/format.h>

#include <iterator>

namespace sandbox::check_config {

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kNote:
      return "note";
    case Severity::kWarning:
      return "warning";
  }
  return "error";
}

void OfAKind::MoveTo(std::vector<ConfigProblem>& out) {
  // The entries are moved from but stay in shown_, so a second call would append them again,
  // hollowed out.
  std::move(shown_.begin(), shown_.end(), std::back_inserter(out));
  if (more_ > 0) {
    // With five shown at most and eight added, this says 3 more.
    out.push_back({first_more_, Severity::kNote, fmt::format("... and {} more {}", more_, rest_)});
  }
}

bool ConfigValues::Flag(bool cradlebond::Settings::*field) const {
  return by_key.at(cradlebond::SettingOf(field).key).get<bool>();
}

bool ConfigValues::Flag(std::optional<bool> cradlebond::Settings::*field) const {
  // ValuesOf stores the row's initial value for an unset optional, so that is what is read here.
  return by_key.at(cradlebond::SettingOf(field).key).get<bool>();
}

std::int64_t ConfigValues::Number(std::optional<std::int32_t> cradlebond::Settings::*field) const {
  return by_key.at(cradlebond::SettingOf(field).key).get<std::int64_t>();
}

const std::string& ConfigValues::Text(FString cradlebond::Settings::*field) const {
  // The reference points into by_key and must not outlive it.
  return by_key.at(cradlebond::SettingOf(field).key).get_ref<const std::string&>();
}

const std::string& ConfigValues::Text(std::optional<FString> cradlebond::Settings::*field) const {
  return by_key.at(cradlebond::SettingOf(field).key).get_ref<const std::string&>();
}

}  // namespace sandbox::check_config
