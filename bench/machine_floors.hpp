#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// What this machine can do at best with a list of ids, written without regard to the plugin:
// the floors that its membership test is measured against.
namespace bench {

// Ids in storage aligned to a cache line, as the fastest scan would want them.
class AlignedIds {
 public:
  explicit AlignedIds(std::size_t count);
  [[nodiscard]] std::uint64_t* Data() { return data_.get(); }
  [[nodiscard]] const std::uint64_t* Data() const { return data_.get(); }
  [[nodiscard]] std::size_t Count() const { return count_; }

 private:
  struct Free {
    void operator()(std::uint64_t* data) const;
  };
  std::unique_ptr<std::uint64_t[], Free> data_;
  std::size_t count_;
};

// The fastest scan for `value` this machine has: with AVX2, eight 256-bit compares (four cache
// lines) folded into one test a step over aligned ids; without, std::find. `count` is a
// multiple of 32.
bool FastestScan(const std::uint64_t* ids, std::size_t count, std::uint64_t value);

// Reads every id once, as fast as one thread can (wide loads into independent sums), and
// returns something of them so that the reads are made. `count` is a multiple of 32.
std::uint64_t ReadAll(const std::uint64_t* ids, std::size_t count);

// Takes every cache line of the bytes out of every cache level, so that the next read comes
// from memory.
void EvictFromCaches(const void* bytes, std::size_t size);

}  // namespace bench
