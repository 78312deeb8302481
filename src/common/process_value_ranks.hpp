#pragma once

// The ranks of the process-wide values (CRADLEBOND_PROCESS_VALUE, platform/library_entry.hpp): they
// are built in this order and released in reverse, so a value may use those of lower rank in its
// destructor. Macros rather than constants, since Visual C++ spells a unit's first rank into the
// name of its initialiser section.
#define CRADLEBOND_RANK_CONFIG_DOCUMENT 1
#define CRADLEBOND_RANK_MEMBER_LIST_LOCK 2
#define CRADLEBOND_RANK_ADMIN_MEMBERS 3
#define CRADLEBOND_RANK_ALLOWED_GROUP_MEMBERS 4
#define CRADLEBOND_RANK_PLUGIN_SETTINGS 5
