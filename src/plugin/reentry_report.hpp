#pragma once

#include <cstdint>

namespace cradlebond {

// One warning for each resident::Reentry kind in `kinds` (bits, as the resident library hands
// them out, each kind once a load): what the host did and what became of it.
void ReportReentries(std::uint32_t kinds);

}  // namespace cradlebond
