// The parallel loop: every number runs once, on several threads when the team has them, and
// an exception of the body reaches the caller after the other numbers ran.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/parallel.h"

namespace {

struct TeamSize {
  explicit TeamSize(int n) { platform::SetParallelTeamSize(n); }
  ~TeamSize() { platform::SetParallelTeamSize(0); }
};

TEST(ParallelFor, EveryNumberRunsOnceOnEachTeamSize) {
  for (int team : {1, 2, 4}) {
    SCOPED_TRACE(team);
    TeamSize size(team);
    EXPECT_EQ(platform::GetParallelTeamSize(), team);
    std::vector<std::atomic<int>> runs(257);
    std::mutex lock;
    std::set<std::thread::id> threads;
    platform::ParallelFor(257, [&](int i) {
      ++runs[static_cast<size_t>(i)];
      std::lock_guard<std::mutex> hold(lock);
      threads.insert(std::this_thread::get_id());
    });
    for (auto& r : runs) EXPECT_EQ(r.load(), 1);
    EXPECT_LE(threads.size(), static_cast<size_t>(team));
  }
  int calls = 0;
  platform::ParallelFor(0, [&](int) { ++calls; });
  platform::ParallelFor(-3, [&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ParallelFor, TheTeamWorksTogether) {
  // Two numbers that each wait for the other can only finish on two threads at once.
  TeamSize size(2);
  std::atomic<int> arrived{0};
  platform::ParallelFor(2, [&](int) {
    ++arrived;
    while (arrived.load() < 2) std::this_thread::yield();
  });
  EXPECT_EQ(arrived.load(), 2);
}

TEST(ParallelFor, AnExceptionIsRaisedOnTheCallerAfterTheLoop) {
  TeamSize size(4);
  std::atomic<int> runs{0};
  int* thrown = new int(7);
  try {
    platform::ParallelFor(40, [&](int i) {
      ++runs;
      if (i == 5) throw thrown;  // the system's exceptions are pointers
    });
    FAIL() << "no exception";
  } catch (int* caught) {
    EXPECT_EQ(caught, thrown);
  }
  delete thrown;
  EXPECT_EQ(runs.load(), 40) << "the other numbers still ran";
  EXPECT_THROW(platform::ParallelFor(3, [](int) { throw std::runtime_error("x"); }), std::runtime_error);
}

}  // namespace
