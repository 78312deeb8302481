#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sandbox/host/event_kind.hpp"

namespace sandbox {

// One event: an object whose first members are "event" (its kind) and "t" (the host clock in
// seconds), followed by the kind's own fields.
using Event = nlohmann::ordered_json;

// Every event of a session, in the order produced. Events come from the chat thread and from
// the threads of the host's recurring tasks; each is recorded and handed to the listeners under one
// lock, so every listener sees the same order as the record.
class EventLog {
 public:
  using Listener = std::function<void(const Event&)>;

  void Emit(EventKind kind, double seconds, nlohmann::ordered_json fields);
  // The listener must not emit events itself.
  void Listen(Listener listener);

  [[nodiscard]] std::vector<Event> All() const;
  [[nodiscard]] std::vector<Event> OfKind(EventKind kind) const;
  [[nodiscard]] std::size_t Size() const;
  // Drops every recorded event; listeners stay.
  void Clear();
  // Off: events only reach the listeners, so that a long session (a wait of years of host
  // time) holds none of them; on (the default): every event is kept for All and OfKind.
  void KeepEvents(bool keep);

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<Listener> listeners_;
  bool keep_ = true;
};

// The kind of an event the log made.
EventKind KindOf(const Event& event);

// A 32-bit float as the shortest decimal that reads back as the same float (1.4, not
// 1.399999976158142); not-a-number and infinities, which JSON lacks, become null.
nlohmann::ordered_json FloatJson(float value);

}  // namespace sandbox
