#pragma once

namespace cradlebond {

// One error record per load for each game member the host could not find, however often a
// command runs into it: a game update that renamed a member must not flood the server's log.
// Safe from any thread.
void ReportMissingMember(const char* name);

}  // namespace cradlebond
