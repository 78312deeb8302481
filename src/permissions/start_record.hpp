#pragma once

#include <string>

#include "config/settings.hpp"

namespace cradlebond {

// Whether this load fetches the group lists: it does not without the resident library.
enum class GroupLists { kRefreshed, kNeverFetched };

// The settings in force, in an owner's words, one line: the command word, who may imprint,
// whether adults may be, the admin group, the cooldown and the record of each imprint where the
// file turns them on, the notices whose text the file gives and when the first group refresh
// comes. The start's
// info record, and the start of what the plugin answers when asked for its state.
std::string SettingsInForce(const Settings& settings, GroupLists lists = GroupLists::kRefreshed);

}  // namespace cradlebond
