#include "plugin/missing_member_report.hpp"

#include "common/logger.hpp"
#include "common/once_names.hpp"
#include "common/owner_advice.hpp"

namespace cradlebond {
namespace {

// Constant-initialised and trivially destroyed, so it is there for every thread at any time of
// the load, and a new load starts with it empty.
constinit OnceNames reported_members;

}  // namespace

void ReportMissingMember(const char* name) {
  if (reported_members.FirstTime(name)) {
    LogError(
        "Game member not found: {}. Imprint commands stop where they need it and change nothing "
        "after that point. {}",
        name, kGameUpdateAdvice);
  }
}

}  // namespace cradlebond
