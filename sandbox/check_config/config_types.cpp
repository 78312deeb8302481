#include "sandbox/check_config/config_types.hpp"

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

bool ConfigValues::Flag(bool cradlebond::Settings::*field) const {
  return by_key.at(cradlebond::SettingOf(field).key).get<bool>();
}

const std::string& ConfigValues::Text(FString cradlebond::Settings::*field) const {
  return by_key.at(cradlebond::SettingOf(field).key).get_ref<const std::string&>();
}

const std::string& ConfigValues::Text(std::optional<FString> cradlebond::Settings::*field) const {
  return by_key.at(cradlebond::SettingOf(field).key).get_ref<const std::string&>();
}

}  // namespace sandbox::check_config
