// A resident library of another interface version, as a server holds after an update of the
// plugin's files: it stays pinned from the first load, and the updated plugin meets it.
#include "resident/resident_interface.hpp"

extern "C" const cradlebond::resident::Interface* CradlebondResidentInterface() {
  static const cradlebond::resident::Interface table{cradlebond::resident::kInterfaceVersion + 1,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr};
  return &table;
}
