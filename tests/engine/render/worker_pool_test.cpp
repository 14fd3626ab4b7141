#include "engine/render/worker_pool.h"

#include <atomic>
#include <latch>

#include <gtest/gtest.h>

#include "engine/base/error.h"

namespace qx {
namespace {

constexpr int kWorkers = 3;
constexpr int kThreads = kWorkers + 1;

// Each part waits for all the others to begin, so each runs on a thread of its own.
TEST(WorkerPool, RunsEveryPartAtOnceAndHandsAWorkersFailureToTheCaller) {
  WorkerPool pool(kWorkers);
  for (const bool failing : {false, true, false}) {
    std::latch begun(kThreads);
    std::atomic<int> ended = 0;
    std::atomic<int> callersPart = -1;
    const std::thread::id caller = std::this_thread::get_id();
    const auto part = [&](int index) {
      begun.arrive_and_wait();
      ++ended;
      if (std::this_thread::get_id() == caller) {
        callersPart = index;
      } else if (failing) {
        Fail("part {} failed", index);
      }
    };
    std::string failure;
    try {
      pool.Run(kThreads, part);
    } catch (const Error& error) {
      failure = error.what();
    }
    // A failed run still waits for all its parts, and the pool goes on working after it.
    EXPECT_EQ(ended, kThreads);
    EXPECT_NE(callersPart, -1);
    if (failing) {
      EXPECT_TRUE(failure.starts_with("part ")) << failure;
      EXPECT_NE(failure, fmt::format("part {} failed", callersPart.load()));
    } else {
      EXPECT_EQ(failure, "");
    }
  }
}

TEST(WorkerPool, TakesMorePartsThanThreadsAndNone) {
  WorkerPool pool(kWorkers);
  std::vector<int> runs(100);
  pool.Run(static_cast<int>(runs.size()), [&](int part) { ++runs[part]; });
  EXPECT_EQ(runs, std::vector<int>(100, 1));
  pool.Run(0, [](int) { FAIL(); });
  WorkerPool none(0);
  none.Run(3, [&](int part) { runs[part] = -1; });
  EXPECT_EQ(runs[2], -1);
}

}  // namespace
}  // namespace qx
