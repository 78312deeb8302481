#pragma once

#include <string>

#include "config/settings.hpp"

// The plugin's settings as check-config speaks of them to an owner; the settings themselves are
// the plugin's table.
namespace sandbox::cli {

// "General.KEY", as an owner finds the setting in the file.
std::string Qualified(const cradlebond::Setting& setting);

// What the value must be, in an owner's words: "true or false", "a text in double quotes, such
// as \"Breeders\"".
std::string Wanted(const cradlebond::Setting& setting);

// The suggested file's value, as JSON text, where the owner's cannot be read: the value the
// plugin has without a file, but a command word, without which the file would be of no use.
std::string FilledIn(const cradlebond::Setting& setting);

// Every key, as a sentence lists them: "A, B, C and D".
std::string AllKeys();

}  // namespace sandbox::cli
