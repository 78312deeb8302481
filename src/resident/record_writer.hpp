#pragma once

#include <string>

#include "resident/resident_interface.hpp"

// The writer of the records that the plugin makes inside a hold of the load lock (see
// kept_records.hpp). Its code is this library's, which stays mapped, and its logger is over the
// host's sinks, so a record written after the hold needs nothing of a plugin that may have
// unloaded meanwhile. Built against the logging library the plugin's logging unit is built
// against: Debian's 1.x in the sandbox's builds, or a live host's 0.16.
namespace cradlebond::resident {

// A logger named `logger_name` over the host's sinks as they are now, with `pattern` where the
// logger formats; it replaces the one made before.
void MakeRecordWriter(const char* logger_name, const char* pattern);

// Writes `text` as it is, one record; nothing before the first MakeRecordWriter.
void WriteRecord(RecordLevel level, const std::string& text);

}  // namespace cradlebond::resident
