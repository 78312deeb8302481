#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.hpp"

// The plugin's settings as check-config speaks of them to an owner; the settings themselves are
// the plugin's table.
namespace sandbox::check_config {

// What the value must be, in an owner's words: "true or false", "a text in double quotes, such
// as \"Breeders\"".
std::string Wanted(const cradlebond::Setting& setting);

// Whether the plugin's reader takes a value of JSON type `type` (`value`, null for an object or a
// list) for the setting: of its type, and a number within its range.
bool Fits(const cradlebond::Setting& setting, nlohmann::json::value_t type,
          const nlohmann::json& value);

// The suggested file's value, as JSON text, where the owner's cannot be read: the value the
// plugin has without a file, but a command word, without which the file would be of no use.
std::string FilledIn(const cradlebond::Setting& setting);

// Every key of one of the settings' objects, in the table's order.
const std::vector<std::string>& SettingNames(
    cradlebond::SettingsObject object = cradlebond::SettingsObject::kGeneral);

// The row of a key of `object`; none for a key that is no setting there.
const cradlebond::Setting* SettingRow(std::string_view key, cradlebond::SettingsObject object);

// The setting of `object` that a key which is none most likely means ("RequireGroupToImprnt"):
// the nearest of its SettingNames; none when none is a letter or two away.
std::optional<std::string> NearestSetting(
    std::string_view key, cradlebond::SettingsObject object = cradlebond::SettingsObject::kGeneral);

// Every key of `object`, as a sentence lists them: "A, B, C and D".
std::string AllKeys(cradlebond::SettingsObject object = cradlebond::SettingsObject::kGeneral);

}  // namespace sandbox::check_config
