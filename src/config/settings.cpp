#include "config/settings.hpp"

#include <algorithm>

#include "common/process_value_ranks.hpp"
#include "platform/library_entry.hpp"

PROCESS_VALUES_FROM(CRADLEBOND_RANK_PLUGIN_SETTINGS)

namespace cradlebond {
namespace {

// The reader picks its conversion by the field; the type that check-config names must agree.
constexpr bool TypesFitFields() {
  return std::all_of(kSettings.begin(), kSettings.end(), [](const Setting& setting) {
    const bool flag = std::holds_alternative<bool Settings::*>(setting.field);
    return setting.type ==
           (flag ? nlohmann::json::value_t::boolean : nlohmann::json::value_t::string);
  });
}
static_assert(TypesFitFields());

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
Settings PluginSettings PROCESS_VALUE(CRADLEBOND_RANK_PLUGIN_SETTINGS);

std::string QualifiedKey(std::string_view key) {
  return std::string(kSettingsObject) + "." + std::string(key);
}

const Setting& SettingOf(bool Settings::*field) { return RowOf(field); }
const Setting& SettingOf(FString Settings::*field) { return RowOf(field); }

}  // namespace cradlebond
