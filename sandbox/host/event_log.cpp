/*
 * Builds events and, under one mutex, passes them to the listeners and then records them if
 * keeping is on. The queries return copies, so callers can read the results without the lock while
 * other threads emit.
 */
#include "sandbox/host/event_log.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace sandbox {

void EventLog::Emit(EventKind kind, double seconds, nlohmann::ordered_json fields) {
  Event event = {{"event", EventKindName(kind)}, {"t", seconds}};
  for (auto& [key, value] : fields.items()) {
    // A field named "event" or "t" would replace the value set above.
    event[key] = std::move(value);
  }
  std::lock_guard lock(mutex_);
  // Listeners run before the event is moved into the record. The mutex is not recursive, so a
  // listener must not query the log either.
  for (const Listener& listener : listeners_) {
    listener(event);
  }
  if (keep_) {
    events_.push_back(std::move(event));
  }
}

void EventLog::Listen(Listener listener) {
  std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(listener));
}

std::vector<Event> EventLog::All() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<Event> EventLog::OfKind(EventKind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<Event> found;
  for (const Event& event : events_) {
    if (KindOf(event) == kind) {
      found.push_back(event);
    }
  }
  return found;
}

std::size_t EventLog::Size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void EventLog::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

void EventLog::KeepEvents(bool keep) {
  std::lock_guard lock(mutex_);
  keep_ = keep;
  if (!keep) {
    events_.clear();
    // clear keeps the capacity; this asks for the memory back.
    events_.shrink_to_fit();
  }
}

EventKind KindOf(const Event& event) {
  // Every event the log made carries the name of its kind.
  return EventKindNamed(event.at("event").get_ref<const std::string&>()).value();
}

nlohmann::ordered_json FloatJson(float value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  // fmt prints a float's shortest round-trip form; JSON then prints that double the same way.
  return std::stod(fmt::format("{}", value));
}

}  // namespace sandbox
