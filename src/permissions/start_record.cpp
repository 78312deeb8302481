/*
 * Builds the one-line summary of the settings in force, a sentence of clauses parted by
 * semicolons. SettingsInForce gets nearly every clause from a helper of its own and joins them in
 * a fixed order. The helpers work from the Settings passed in and keep no state, so the line
 * describes that object even where another one is in force.
 */
#include "permissions/start_record.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <variant>
#include <vector>

#include "config/setting_text.hpp"
#include "permissions/refresh_timing.hpp"

namespace cradlebond {
namespace {

std::string CommandPart(const Settings& settings) {
  if (settings.ImprintCommand.Count() == 0) {
    return "the imprint command is off (no command word)";
  }
  return "the command word is " + QuotedSettingText(settings.ImprintCommand);
}

std::string WhoPart(const Settings& settings) {
  // With the rule off PassesGroupRule lets everyone through, so a group that is named all the same
  // must not be shown as a limit.
  if (!settings.RequireGroupToImprint) {
    return "every player may imprint their own tribe's creatures";
  }
  if (settings.AllowedGroup.Count() == 0) {
    return "no group is named for the group rule, so only admins may imprint";
  }
  return "only members of the group " + QuotedSettingText(settings.AllowedGroup) +
         " may imprint their own tribe's creatures";
}

std::string AdminPart(const Settings& settings) {
  // Unset and empty differ: an empty name makes IsAdminMember refuse everyone, while an unset one
  // goes on to QuotedAdminGroup below.
  if (settings.AdminGroup && settings.AdminGroup->Count() == 0) {
    return "no admin group is named, so no one may imprint past these rules";
  }
  return "members of the admin group " + QuotedAdminGroup(settings.AdminGroup) +
         " may imprint any creature";
}

// Only the texts the file changes are named: a start with the default ones says what it always
// said.
std::string MessagesPart(const Settings& settings) {
  std::vector<std::string> own;
  for (const Setting& row : kSettings) {
    // Rows whose field is not a Message give null and are passed over; for the others the enum's
    // value is the index into Messages.
    const auto* message = std::get_if<Message>(&row.field);
    if (message != nullptr && settings.Messages[static_cast<std::size_t>(*message)]) {
      own.push_back(QualifiedKey(row.key, row.object));
    }
  }
  if (own.empty()) {
    return {};
  }
  return fmt::format("; the file gives its own text{} for {}", own.size() == 1 ? "" : "s",
                     fmt::join(own, ", "));
}

// Named, as the texts are, only where the file turns them on.
std::string ImprintLimitsPart(const Settings& settings) {
  std::string part;
  if (const std::int32_t seconds = CooldownSeconds(settings); seconds > 0) {
    part +=
        fmt::format("; a player waits {} s after an imprint before the next, admins too", seconds);
  }
  if (LogsImprints(settings)) {
    part += "; each imprint is logged";
  }
  return part;
}

std::string RefreshPart(GroupLists lists) {
  if (lists == GroupLists::kNeverFetched) {
    return "group lists are never fetched in this load";
  }
  // Both numbers are 30 with the present constants.
  return fmt::format("the first group refresh comes about {} s after this start, then every {} s",
                     kFirstRefreshSeconds, kRefreshIntervalSeconds);
}

}  // namespace

std::string SettingsInForce(const Settings& settings, GroupLists lists) {
  // The limits and messages parts bring their own leading "; ", so when both are empty no stray
  // separator is left before the refresh clause.
  return fmt::format(
      "Cradlebond started: {}; {}; {}; {}{}{}; {}.", CommandPart(settings), WhoPart(settings),
      settings.AllowAdultImprinting ? "adults may be imprinted too" : "babies only, no adults",
      AdminPart(settings), ImprintLimitsPart(settings), MessagesPart(settings), RefreshPart(lists));
}

}  // namespace cradlebond
