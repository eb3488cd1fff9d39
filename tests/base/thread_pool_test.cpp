#include "base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zet::base {
namespace {

TEST(ParallelFor, EveryIndexExactlyOnce) {
  // 1000 divides evenly by neither 3 nor 16, so the shares of the threads cannot all be equal.
  for (int threads : {1, 3, 16}) {
    std::vector<std::atomic<int>> calls(1000);
    ParallelFor(1000, threads, [&](int i) { ++calls[i]; });
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(calls[i], 1) << threads << " " << i;
  }
}

TEST(ParallelFor, UsesSeveralThreadsAndTheCaller) {
  std::mutex mutex;
  std::set<std::thread::id> ids;
  std::atomic<int> waiting{0};
  ParallelFor(4, 4, [&](int) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ids.insert(std::this_thread::get_id());
    }
    // Hold every call until all four run at once, which only four threads can do.
    ++waiting;
    while (waiting < 4) std::this_thread::yield();
  });
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids.count(std::this_thread::get_id()), 1u);
}

TEST(ParallelFor, NothingForNoWorkAndExceptionsReachTheCaller) {
  int calls = 0;
  ParallelFor(0, 4, [&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_THROW(ParallelFor(100, 4,
                           [](int i) {
                             // One call of 100 throws, perhaps on a worker thread, where an
                             // exception that escaped would end the program.
                             if (i == 37) throw std::runtime_error("piece 37");
                           }),
               std::runtime_error);
  EXPECT_GE(CoreCount(), 1);
}

// Calls in quick succession, of other widths and counts, some failing: a helper may still be on
// its way to one call when the next begins, and each call still runs its own indices once, on
// its own data, and sees only its own error.
TEST(ParallelFor, CallsInQuickSuccessionKeepTheirOwnWork) {
  for (int round = 0; round < 3000; ++round) {
    const int threads = 2 + round % 15;
    const int count = 1 + (round * 7) % 40;
    const bool failing = round % 11 == 0;
    std::vector<int> calls(count, 0);  // each index written by one thread only
    bool thrown = false;
    try {
      ParallelFor(count, threads, [&, round](int i) {
        ++calls[i];
        if (failing && i == count / 2) throw std::runtime_error(std::to_string(round));
      });
    } catch (const std::runtime_error& error) {
      thrown = true;
      ASSERT_EQ(std::string(error.what()), std::to_string(round));
    }
    ASSERT_EQ(thrown, failing) << round;
    for (int i = 0; i < count; ++i) {
      ASSERT_LE(calls[i], 1) << round << " " << i;
      if (!failing) {
        ASSERT_EQ(calls[i], 1) << round << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace zet::base
