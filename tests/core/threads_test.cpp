// Sharing tasks among threads: every task runs once, on a worker number of its own thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/ka_threads.h"

namespace {

TEST(ParallelFor, RunsEveryTaskOnceWithWorkerNumbersOfTheirOwn) {
  struct Case {
    int32_t count, workers;
  };
  for (const Case c : {Case{0, 4}, Case{1, 4}, Case{3, 8}, Case{500, 4}, Case{500, 1}}) {
    SCOPED_TRACE(testing::Message() << c.count << " tasks, " << c.workers << " workers");
    std::vector<std::atomic<int>> runs(c.count);
    std::mutex lock;
    std::map<int32_t, DWORD> threadOfWorker;
    bool sharedNumber = false, outOfRange = false;
    ka_threads::ParallelFor(c.count, c.workers, [&](int32_t worker, int32_t index) {
      ++runs[index];
      std::lock_guard<std::mutex> guard(lock);
      outOfRange |= worker < 0 || worker >= c.workers;
      const auto [it, fresh] = threadOfWorker.emplace(worker, GetCurrentThreadId());
      sharedNumber |= !fresh && it->second != GetCurrentThreadId();
    });
    for (int32_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i], 1) << "task " << i;
    EXPECT_FALSE(outOfRange);
    EXPECT_FALSE(sharedNumber);
  }
}

// The first exception of a task reaches the caller, from the caller's thread or a helper's; the
// tasks not yet begun are skipped (on one thread, every task after it), and the helpers serve the
// next call.
TEST(ParallelFor, RaisesATaskExceptionOnTheCaller) {
  for (const int32_t workers : {1, 4}) {
    SCOPED_TRACE(testing::Message() << workers << " workers");
    std::atomic<int> runs{0};
    EXPECT_THROW(ka_threads::ParallelFor(1000, workers, [&](int32_t, int32_t index) {
                   ++runs;
                   if (index == 10) throw std::runtime_error("task 10");
                 }),
                 std::runtime_error);
    if (workers == 1) {
      EXPECT_EQ(runs, 11);
    }
    runs = 0;
    ka_threads::ParallelFor(64, 4, [&](int32_t, int32_t) { ++runs; });
    EXPECT_EQ(runs, 64);
  }
}

// The package ends the helper threads on its way out; a later start-up gets new ones.
TEST(ParallelFor, RunsAgainAfterTheHelpersEnded) {
  std::atomic<int> runs{0};
  ka_threads::ParallelFor(64, 4, [&](int32_t, int32_t) { ++runs; });
  ka_threads::Finalize();
  ka_threads::ParallelFor(64, 4, [&](int32_t, int32_t) { ++runs; });
  EXPECT_EQ(runs, 128);
}

// Helpers that never run leave every task to the caller, which runs them all as worker 0 and waits
// for none of them; freed again, they serve the next job.
TEST(ParallelFor, HelpersThatNeverRunLeaveEveryTaskToTheCaller) {
  ka_threads::StartHelpers(4);
  ka_threads::detail::HoldHelpers(true);
  std::vector<int> runs(64);
  bool elsewhere = false;
  const DWORD caller = GetCurrentThreadId();
  ka_threads::ParallelFor(64, 4, [&](int32_t worker, int32_t index) {
    ++runs[index];
    elsewhere |= worker != 0 || GetCurrentThreadId() != caller;
  });
  ka_threads::detail::HoldHelpers(false);
  EXPECT_EQ(runs, std::vector<int>(64, 1));
  EXPECT_FALSE(elsewhere);
  std::atomic<int> more{0};
  ka_threads::ParallelFor(64, 4, [&](int32_t, int32_t) { ++more; });
  EXPECT_EQ(more, 64);
}

// Helpers kept ready, or let rest, serve jobs as before.
TEST(ParallelFor, HelpersKeptReadyServeEveryTask) {
  for (const auto& [from, until] : {std::pair{0, 2000}, {1000, 3000}, {0, 0}}) {
    ka_threads::KeepReady(4, from, until);
    std::vector<std::atomic<int>> runs(500);
    ka_threads::ParallelFor(500, 4, [&](int32_t, int32_t index) { ++runs[index]; });
    for (int i = 0; i < 500; ++i) EXPECT_EQ(runs[i], 1) << "task " << i;
  }
  ka_threads::KeepReady(1, 0, 0);
}

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return count;
}

// Helpers started ahead serve the first job: it starts no thread of its own, and neither does a
// second start.
TEST(ParallelFor, HelpersStartedAheadServeTheFirstJob) {
  ka_threads::Finalize();
  const int before = ThreadsOfThisProcess();
  ka_threads::StartHelpers(5);
  EXPECT_EQ(ThreadsOfThisProcess(), before + 4);
  std::atomic<int> runs{0};
  ka_threads::ParallelFor(64, 5, [&](int32_t, int32_t) { ++runs; });
  ka_threads::StartHelpers(5);
  EXPECT_EQ(ThreadsOfThisProcess(), before + 4);
  EXPECT_EQ(runs, 64);
}

}  // namespace
