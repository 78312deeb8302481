#include "config/settings.hpp"

#include <algorithm>

#include "common/process_value_ranks.hpp"
#include "platform/library_entry.hpp"

CRADLEBOND_PROCESS_VALUES_FROM(CRADLEBOND_RANK_PLUGIN_SETTINGS)

namespace cradlebond {
namespace {

// The reader picks its conversion by the field; the type that check-config names must agree,
// and only an optional setting can be absent from a file.
constexpr bool TypesFitFields() {
  return std::all_of(kSettings.begin(), kSettings.end(), [](const Setting& setting) {
    const bool flag = std::holds_alternative<bool Settings::*>(setting.field);
    const bool may_be_absent =
        std::holds_alternative<std::optional<FString> Settings::*>(setting.field);
    return setting.type ==
               (flag ? nlohmann::json::value_t::boolean : nlohmann::json::value_t::string) &&
           may_be_absent == (setting.presence == Presence::kOptional);
  });
}
static_assert(TypesFitFields());

// The admin group's row shows the default that the refresh asks for.
constexpr bool AdminGroupRowShowsTheDefault() {
  return std::any_of(kSettings.begin(), kSettings.end(), [](const Setting& setting) {
    const auto* field = std::get_if<std::optional<FString> Settings::*>(&setting.field);
    return field != nullptr && *field == &Settings::AdminGroup &&
           setting.initial.size() == kDefaultAdminGroup.size() + 2 &&
           setting.initial.substr(1, kDefaultAdminGroup.size()) == kDefaultAdminGroup;
  });
}
static_assert(AdminGroupRowShowsTheDefault());

// Every field has a row, so the search always ends on one.
template <class Field>
const Setting& RowOf(Field Settings::*field) {
  return *std::find_if(kSettings.begin(), kSettings.end(), [field](const Setting& setting) {
    const auto* held = std::get_if<Field Settings::*>(&setting.field);
    return held != nullptr && *held == field;
  });
}

}  // namespace

// Holds AllowedGroup before ImprintCommand, so ImprintCommand is released first.
Settings PluginSettings CRADLEBOND_PROCESS_VALUE(CRADLEBOND_RANK_PLUGIN_SETTINGS);
Mutex SettingsLock;

std::string QualifiedKey(std::string_view key) {
  return std::string(kSettingsObject) + "." + std::string(key);
}

const Setting& SettingOf(bool Settings::*field) { return RowOf(field); }
const Setting& SettingOf(FString Settings::*field) { return RowOf(field); }
const Setting& SettingOf(std::optional<FString> Settings::*field) { return RowOf(field); }

}  // namespace cradlebond
