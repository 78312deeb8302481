#include "resident/kept_records.hpp"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "resident/record_writer.hpp"

namespace cradlebond::resident {
namespace {

// A record waits only from its hold to that hold's end, and the plugin names each of its
// problems once a load (at most 32 missing game members, one refresh record a step), so few
// wait at once. The bound keeps a host that never lets a hold end from growing the list.
constexpr std::size_t kMostKept = 64;

struct KeptRecord {
  RecordLevel level;
  std::string text;
};

// Never destroyed, as the load lock: a hold may end while the process exits.
struct KeptRecords {
  std::mutex mutex;
  std::vector<KeptRecord> records;  // guarded by `mutex`
  std::size_t dropped = 0;          // guarded by `mutex`: past the bound since the last write
  // records.size() + dropped, so that the end of every hold, nearly always with nothing kept,
  // takes no lock.
  std::atomic<std::size_t> count{0};
};

KeptRecords& TheKeptRecords() {
  static auto* kept = new KeptRecords();
  return *kept;
}

// Said once, after the records that were kept: what was lost, and that it is the host's doing.
std::string DroppedText(std::size_t dropped) {
  return std::to_string(dropped) +
         " more records of Cradlebond made during one call of the host were not written: at most " +
         std::to_string(kMostKept) +
         " wait for the end of a call, and this one went on long enough to make more. The "
         "records above are the first; the host kept the call from ending, so see its own records.";
}

}  // namespace

void KeepRecord(RecordLevel level, const char* text) noexcept {
  KeptRecords& kept = TheKeptRecords();
  try {
    const std::lock_guard lock(kept.mutex);
    if (kept.records.size() < kMostKept) {
      kept.records.push_back({level, text});
    } else {
      ++kept.dropped;
    }
    kept.count.store(kept.records.size() + kept.dropped);
  } catch (...) {
    // Out of memory: the record is lost, as one the logging library could not write would be.
  }
}

void WriteKeptRecords() noexcept {
  KeptRecords& kept = TheKeptRecords();
  if (kept.count.load() == 0) {
    return;
  }
  std::vector<KeptRecord> taken;
  std::size_t dropped = 0;
  try {
    const std::lock_guard lock(kept.mutex);
    taken.swap(kept.records);
    dropped = std::exchange(kept.dropped, 0);
    kept.count.store(0);
  } catch (...) {
    return;  // the lock failed; the records wait for the next hold's end
  }
  // Written without the list's lock: the plugin may keep another record meanwhile.
  for (const KeptRecord& record : taken) {
    try {
      WriteRecord(record.level, record.text);
    } catch (...) {
      // The logging library failed (out of memory); the next record may still get through.
    }
  }
  if (dropped != 0) {
    try {
      WriteRecord(RecordLevel::kWarning, DroppedText(dropped));
    } catch (...) {
      // As above.
    }
  }
}

}  // namespace cradlebond::resident
