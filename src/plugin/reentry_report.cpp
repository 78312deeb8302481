/*
 * Turns a set of bits into log warnings, testing two kinds separately, so one call may write none,
 * one or both. Nothing here remembers what was said: the "once a load" in the texts holds only
 * while the caller passes each kind a single time.
 */
#include "plugin/reentry_report.hpp"

#include "common/logger.hpp"
#include "resident/resident_interface.hpp"

namespace cradlebond {
namespace {

// True when the two share a bit, so each enumerator needs its own: with bits 1 and 2, a `kinds` of
// 3 matches both and 0 neither.
bool Has(std::uint32_t kinds, resident::Reentry kind) {
  return (kinds & static_cast<std::uint32_t>(kind)) != 0;
}

}  // namespace

void ReportReentries(std::uint32_t kinds) {
  if (Has(kinds, resident::Reentry::kNestedCall)) {
    LogWarning(
        "The plugin host called Cradlebond again on a thread that was inside Cradlebond already "
        "(a chat command or timer task calling back into the host). The inner call was let in "
        "without waiting, so that an unload meanwhile cannot hang the server; it does nothing "
        "once the unload has begun. Nothing to change in Cradlebond's settings: report it to the "
        "host's developers. Said once a load.");
  }
  if (Has(kinds, resident::Reentry::kEndInsideCall)) {
    LogWarning(
        "The plugin host unloaded Cradlebond from inside one of Cradlebond's own chat commands or "
        "timer tasks. The unload did not wait for that call, which would have been waiting for "
        "itself; what is left of the call does nothing. A host that unloads a plugin from inside "
        "its call may crash when the call returns: unload plugins from the server console, not "
        "from a chat command, and report it to the host's developers. Said once a load.");
  }
}

}  // namespace cradlebond
