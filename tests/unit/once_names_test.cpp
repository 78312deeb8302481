// The set behind "one record per missing game member": each name let through once, also when
// threads offer the same names at the same moment, and nothing more once it is full.
#include "common/once_names.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(OnceNames, EachNameOnceAmongThreadsWhateverPointerHoldsIt) {
  constexpr int kThreads = 8;
  constexpr int kNames = 12;
  // Each thread offers its own copies of the texts, so names meet as equal texts at different
  // addresses as well as by the same pointer.
  std::vector<std::vector<std::string>> copies(kThreads);
  for (auto& texts : copies) {
    for (int name = 0; name < kNames; ++name) {
      texts.push_back("Class.Member" + std::to_string(name));
    }
  }
  for (int round = 0; round < 50; ++round) {
    cradlebond::OnceNames names;
    std::array<std::atomic<int>, kNames> firsts{};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&, thread] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) {
        }
        for (int repeat = 0; repeat < 3; ++repeat) {
          for (int name = 0; name < kNames; ++name) {
            const int index = (name + thread) % kNames;
            if (names.FirstTime(copies[thread][index].c_str())) {
              firsts[index].fetch_add(1);
            }
          }
        }
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    for (int name = 0; name < kNames; ++name) {
      EXPECT_EQ(firsts[name].load(), 1) << "name " << name << ", round " << round;
    }
  }
}

TEST(OnceNames, AFullSetLetsNoFurtherNameThrough) {
  cradlebond::OnceNames names;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i <= cradlebond::OnceNames::kSlots; ++i) {
    texts.push_back("Name" + std::to_string(i));
  }
  for (std::size_t i = 0; i < cradlebond::OnceNames::kSlots; ++i) {
    EXPECT_TRUE(names.FirstTime(texts[i].c_str()));
  }
  EXPECT_FALSE(names.FirstTime(texts.back().c_str()));
  EXPECT_FALSE(names.FirstTime(texts.front().c_str()));
}

}  // namespace
