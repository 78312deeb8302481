/*
 * Turns a set of configuration values into a list of plain sentences, written straight to the
 * caller's stream. Control runs once from top to bottom: the command word goes first through a
 * helper, then the group rule, creature age, admins, cooldown and logging. Each step picks one
 * wording from the values and writes one point, so the order of the steps is the order the reader
 * sees. Nothing is stored or returned.
 */
#include "sandbox/check_config/settings_explanation.hpp"

#include <string>

#include "config/character_classes.hpp"
#include "permissions/refresh_timing.hpp"
#include "sandbox/check_config/shown_value.hpp"

namespace sandbox::check_config {
namespace {

void ExplainCommand(const std::string& word, std::ostream& out) {
  if (word.empty()) {
    out << "  - the command word is empty: the plugin registers no chat command and writes a\n"
           "    warning to the server's log, and no one can imprint;\n";
  } else if (const std::optional<cradlebond::UnseenCharacter> unseen =
                 cradlebond::FirstUnseenCharacter(word)) {
    // Escaping comes before cutting, so the byte limit counts the escaped form and the hidden
    // character can be seen in the output.
    out << "  - the command word \"" << CutText(cradlebond::WithUnseenEscaped(word)) << "\" holds "
        << cradlebond::DescribedCharacter(*unseen)
        << ":\n    no message matches it, so no one can imprint;\n";
  } else {
    // The default limit of 80 bytes applies: a word of 100 ASCII letters shows its first 80, then
    // "... (20 more bytes)".
    out << "  - a player imprints a creature by aiming at it and typing " << CutText(word)
        << " in the chat,\n"
           "    in exactly this letter case (any other is answered \"Invalid chat "
           "command!\");\n";
  }
}

}  // namespace

void ExplainSettings(const ConfigValues& settings, std::ostream& out) {
  using cradlebond::Settings;
  ExplainCommand(settings.Text(&Settings::ImprintCommand), out);
  // The empty name is tested first; otherwise the next branch would present "" as a real group.
  if (settings.Flag(&Settings::RequireGroupToImprint) &&
      settings.Text(&Settings::AllowedGroup).empty()) {
    // "The admins below" relies on the admin point being written later, so keep that order.
    out << "  - the group rule is on, but no group is named ("
        << cradlebond::SettingOf(&Settings::AllowedGroup).key
        << " is empty): no one is a\n    member of it, so only the admins below may imprint;\n";
  } else if (settings.Flag(&Settings::RequireGroupToImprint)) {
    out << "  - only members of the permission group "
        << QuotedText(settings.Text(&Settings::AllowedGroup))
        << " may imprint, and only their own tribe's\n"
           "    creatures; the plugin learns the members "
        << cradlebond::kFirstRefreshSeconds << " seconds after it starts, then every "
        << cradlebond::kRefreshIntervalSeconds << " seconds\n    plus the time a fetch takes;\n";
  } else {
    // This holds even when a group is named, since the flag alone decides.
    out << "  - every player may imprint their own tribe's creatures ("
        << cradlebond::SettingOf(&Settings::AllowedGroup).key << " is not used);\n";
  }
  if (settings.Flag(&Settings::AllowAdultImprinting)) {
    out << "  - adult creatures can be imprinted as well as babies;\n";
  } else {
    out << "  - only baby creatures can be imprinted (an adult: \"Dino is not a baby!\");\n";
  }
  const std::string& admins = settings.Text(&Settings::AdminGroup);
  if (admins.empty()) {
    out << "  - no one may imprint past these rules ("
        << cradlebond::SettingOf(&Settings::AdminGroup).key << " is empty);\n";
  } else {
    out << "  - members of the permission group " << QuotedText(admins)
        << " may imprint any creature, of any tribe and age;\n";
  }
  // Zero and negative values both take the branch without a wait.
  if (const std::int64_t cooldown = settings.Number(&Settings::ImprintCooldownSeconds);
      cooldown > 0) {
    out << "  - after an imprint the same player waits " << cooldown
        << " s before the next, admins too,\n    and is told so by the Cooldown notice;\n";
  } else {
    out << "  - a player may imprint again at once;\n";
  }
  // This point closes the list: its lines end in a full stop, the earlier ones in semicolons.
  if (settings.Flag(&Settings::LogImprints)) {
    out << "  - each imprint is written to the server's log.\n";
  } else {
    out << "  - imprints are not written to the server's log.\n";
  }
}

}  // namespace sandbox::check_config
