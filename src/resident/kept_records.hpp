#pragma once

#include "resident/resident_interface.hpp"

// Records the plugin made while its thread held the load lock, kept until that hold is
// released. Inside a hold, an unload on another thread may be waiting for this one inside the
// system loader, and a record's way through the logging library may need that loader (a first
// conversion to local time, a thread's first value); written there, the record would wait for
// the unload and the unload for it. After the hold the plugin may be unmapped at once, so the
// records are written by this library (record_writer.hpp).
namespace cradlebond::resident {

// Safe from any thread; a record beyond the bound is dropped, and counted.
void KeepRecord(RecordLevel level, const char* text) noexcept;

// Writes every record kept so far, by any thread, in the order kept, on the calling thread,
// which holds no hold; then, when any were dropped, one warning that says how many.
void WriteKeptRecords() noexcept;

}  // namespace cradlebond::resident
