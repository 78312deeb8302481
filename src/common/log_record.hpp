#pragma once

#include <string>

#include "resident/record_level.hpp"

// The plugin's only way into the host's logging library. Nothing here names a type of that
// library or of a formatting library: the host's own version of it carries a formatting library
// of its own that cannot share a unit with the plugin's, so the plugin formats its texts itself
// and hands over finished ones.
namespace cradlebond {

class ResidentHandle;

using resident::RecordLevel;

// Replaces the plugin's logger with a new one over the host's sinks. Where the sinks format
// records themselves and keep their formatter after this library has gone, the formatter comes
// from `resident_library`, and without one the sinks keep their own; where the logger formats,
// it formats with its own pattern and the sinks are left as they are. The resident library gets
// a writer of its own over the same sinks, for the records made inside its tasks and callbacks.
void CreatePluginLogger(const ResidentHandle* resident_library);

// Writes `text` as one record, escaped as ShownText escapes it (so that no record holds a control
// character or a byte that is not UTF-8); nothing before the first CreatePluginLogger. Made inside
// a task or callback of the resident library, it is written by that library after the call's hold
// of the load lock, on the same thread (or sooner, by another thread whose hold ends first).
void WriteLogRecord(RecordLevel level, const std::string& text);

}  // namespace cradlebond
