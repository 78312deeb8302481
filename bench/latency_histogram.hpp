#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace bench {

// Durations in ticks, counted in buckets no wider than 1/64 of their value, so that millions of
// them cost a few kilobytes and a percentile is within 1.6 % of the exact one. The maximum is
// kept exactly.
class LatencyHistogram {
 public:
  void Record(std::uint64_t ticks) {
    ++counts_[Bucket(ticks)];
    ++total_;
    max_ = ticks > max_ ? ticks : max_;
  }

  // The smallest duration that `fraction` of the recorded ones do not exceed (the upper end of
  // its bucket).
  [[nodiscard]] std::uint64_t Percentile(double fraction) const {
    const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(total_));
    std::uint64_t seen = 0;
    for (std::size_t bucket = 0; bucket < counts_.size(); ++bucket) {
      seen += counts_[bucket];
      if (seen > wanted || (seen == total_ && seen > 0)) {
        const std::uint64_t upper = UpperEnd(bucket);
        return upper < max_ ? upper : max_;
      }
    }
    return 0;
  }
  [[nodiscard]] std::uint64_t Max() const { return max_; }
  [[nodiscard]] std::uint64_t Total() const { return total_; }

  // p50, p99, p99.9 and the maximum as counters in nanoseconds, their names after `prefix`.
  void Report(benchmark::State& state, const std::string& prefix, double tick_ns) const {
    const auto ns = [tick_ns](std::uint64_t ticks) {
      return benchmark::Counter(static_cast<double>(ticks) * tick_ns);
    };
    state.counters[prefix + "p50_ns"] = ns(Percentile(0.5));
    state.counters[prefix + "p99_ns"] = ns(Percentile(0.99));
    state.counters[prefix + "p999_ns"] = ns(Percentile(0.999));
    state.counters[prefix + "max_ns"] = ns(Max());
  }

 private:
  static constexpr int kExactBelowShift = 7;  // durations under 128 ticks have a bucket each
  static constexpr int kSubBucketBits = 6;

  static std::size_t Bucket(std::uint64_t ticks) {
    if (ticks < (1U << kExactBelowShift)) {
      return ticks;
    }
    const int top = 63 - std::countl_zero(ticks);
    const std::uint64_t within = (ticks >> (top - kSubBucketBits)) & ((1U << kSubBucketBits) - 1);
    return (1U << kExactBelowShift) +
           (static_cast<std::size_t>(top - kExactBelowShift) << kSubBucketBits) + within;
  }

  static std::uint64_t UpperEnd(std::size_t bucket) {
    if (bucket < (1U << kExactBelowShift)) {
      return bucket;
    }
    const std::size_t rest = bucket - (1U << kExactBelowShift);
    const int top = static_cast<int>(rest >> kSubBucketBits) + kExactBelowShift;
    const std::uint64_t within = rest & ((1U << kSubBucketBits) - 1);
    return (((std::uint64_t{1} << kSubBucketBits | within) + 1) << (top - kSubBucketBits)) - 1;
  }

  std::array<std::uint64_t, (1U << kExactBelowShift) + ((64 - kExactBelowShift) << kSubBucketBits)>
      counts_{};
  std::uint64_t total_ = 0;
  std::uint64_t max_ = 0;
};

}  // namespace bench
