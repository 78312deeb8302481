#pragma once

// A stand-in for the logger of spdlog 0.16 as a live host carries it: only the members the
// plugin may use there, each recording what it is given. Its sinks are opaque and have no
// members at all, so code that tried to give them a formatter would not compile. Like 0.16's
// headers it defines none of 1.x's version macros.
#include <memory>
#include <string>
#include <vector>

namespace spdlog {

namespace level {
enum level_enum { trace, debug, info, warn, err, critical, off };
}  // namespace level

namespace sinks {
class sink {
 public:
  virtual ~sink() = default;
};
}  // namespace sinks

using sink_ptr = std::shared_ptr<sinks::sink>;

class logger {
 public:
  struct Record {
    level::level_enum level;
    std::string text;
    // Through log(level, const T&) rather than log(level, const char*).
    bool as_value;
  };

  template <class It>
  logger(const std::string& name, const It& begin, const It& end)
      : name_(name), sinks_(begin, end) {
    Created().push_back(this);
  }
  ~logger() { std::erase(Created(), this); }
  logger(const logger&) = delete;
  logger& operator=(const logger&) = delete;

  void set_pattern(const std::string& pattern) { patterns_.push_back(pattern); }
  void flush_on(level::level_enum level) { flush_levels_.push_back(level); }
  void log(level::level_enum level, const char* msg) { records_.push_back({level, msg, false}); }
  template <class T>
  void log(level::level_enum level, const T& value) {
    records_.push_back({level, std::string(value), true});
  }

  // What the test reads. Never destroyed: the plugin's logger outlives every other static.
  static std::vector<logger*>& Created() {
    static auto* const created = new std::vector<logger*>;
    return *created;
  }
  const std::string& Name() const { return name_; }
  const std::vector<sink_ptr>& Sinks() const { return sinks_; }
  const std::vector<std::string>& Patterns() const { return patterns_; }
  const std::vector<level::level_enum>& FlushLevels() const { return flush_levels_; }
  const std::vector<Record>& Records() const { return records_; }

 private:
  std::string name_;
  std::vector<sink_ptr> sinks_;
  std::vector<std::string> patterns_;
  std::vector<level::level_enum> flush_levels_;
  std::vector<Record> records_;
};

}  // namespace spdlog
