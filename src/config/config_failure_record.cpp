#include "config/config_failure_record.hpp"

#include <cstddef>

namespace cradlebond {
namespace {

// Enough for the reader's longest message with a good stretch of what it last read.
constexpr std::size_t kKeptBytes = 4096;

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

// The longest start of `text` of at most kKeptBytes that does not end inside a UTF-8 sequence.
std::string_view KeptStart(std::string_view text) {
  std::size_t kept = kKeptBytes;
  // A sequence is at most four bytes, so at most three are given up.
  for (int step = 0; step < 3 && kept > 0 && IsUtf8Continuation(text[kept]); ++step) {
    --kept;
  }
  return text.substr(0, kept);
}

}  // namespace

std::string ConfigFailureRecord(const std::string& path, std::string_view what) {
  std::string record = "Cradlebond did not start: cannot use the configuration file " + path + ": ";
  if (what.size() <= kKeptBytes) {
    record += what;
    return record;
  }
  const std::string_view kept = KeptStart(what);
  record += kept;
  record += " [... " + std::to_string(what.size() - kept.size()) + " more bytes cut]";
  return record;
}

}  // namespace cradlebond
