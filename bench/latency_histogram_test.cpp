// The tails that the contended and replacement benchmarks report are only as good as the
// histogram's percentiles: within 1.6 % of the exact ones, exact below 128 ticks and at the top.
#include "bench/latency_histogram.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {
namespace {

std::uint64_t ExactPercentile(std::vector<std::uint64_t> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
  return values[std::min(index, values.size() - 1)];
}

TEST(LatencyHistogram, PercentilesAreWithinTheBucketWidthOfTheExactOnes) {
  std::mt19937_64 random(7);
  // Mostly short, with a long tail, as test times are.
  std::lognormal_distribution<double> duration(5.0, 1.5);
  std::vector<std::uint64_t> values;
  LatencyHistogram histogram;
  for (int i = 0; i < 200000; ++i) {
    const auto ticks = static_cast<std::uint64_t>(duration(random));
    values.push_back(ticks);
    histogram.Record(ticks);
  }
  for (const double fraction : {0.0, 0.5, 0.9, 0.99, 0.999}) {
    const auto exact = static_cast<double>(ExactPercentile(values, fraction));
    const auto found = static_cast<double>(histogram.Percentile(fraction));
    EXPECT_GE(found, exact) << fraction;
    EXPECT_LE(found, exact * (1.0 + 1.0 / 64) + 1) << fraction;
  }
  EXPECT_EQ(histogram.Max(), *std::max_element(values.begin(), values.end()));
  EXPECT_EQ(histogram.Percentile(1.0), histogram.Max());
  EXPECT_EQ(histogram.Total(), values.size());
}

TEST(LatencyHistogram, ShortDurationsAndExtremesAreExact) {
  LatencyHistogram histogram;
  EXPECT_EQ(histogram.Percentile(0.5), 0U);
  for (std::uint64_t ticks = 0; ticks < 100; ++ticks) {
    histogram.Record(ticks);
  }
  EXPECT_EQ(histogram.Percentile(0.5), 50U);
  EXPECT_EQ(histogram.Percentile(0.99), 99U);
  histogram.Record(~std::uint64_t{0});
  EXPECT_EQ(histogram.Max(), ~std::uint64_t{0});
  EXPECT_EQ(histogram.Percentile(1.0), ~std::uint64_t{0});
}

}  // namespace
}  // namespace bench
