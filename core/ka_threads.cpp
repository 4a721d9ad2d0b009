#include "core/ka_threads.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

namespace ka_threads {

namespace {

struct TJob {
  TJob(const std::function<void(int32_t, int32_t)>& Task, int32_t Count) : Task(Task), Count(Count) {}
  const std::function<void(int32_t, int32_t)>& Task;
  const int32_t Count;
  std::atomic<int32_t> Next{0};
  std::atomic<int32_t> Workers{0};
  std::once_flag Failed;
  std::exception_ptr Failure;
};

void RunTasks(TJob& Job) {
  const int32_t worker = Job.Workers.fetch_add(1);
  try {
    for (int32_t i = Job.Next.fetch_add(1); i < Job.Count; i = Job.Next.fetch_add(1)) Job.Task(worker, i);
  } catch (...) {
    std::call_once(Job.Failed, [&] { Job.Failure = std::current_exception(); });
    Job.Next = Job.Count;  // the tasks not yet begun are skipped
  }
}

// Waits while Busy() holds, for at most about 100 microseconds, without sleeping: the jobs of one
// frame follow each other closely, and waking a sleeping thread costs more than a short job.
template <class Busy>
void SpinWhile(Busy busy) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const LONGLONG until = now.QuadPart + frequency.QuadPart / 10000;
  while (busy()) {
    for (int i = 0; i < 32; ++i) YieldProcessor();
    QueryPerformanceCounter(&now);
    if (now.QuadPart >= until) return;
  }
}

// Helper threads kept for the process, each joining the open job when woken. Slim locks and
// condition variables keep waking cheap (no kernel object per call), and threads look out for the
// next job or for the end of the helpers' work a moment before they sleep; one job runs at a
// time, and a caller that finds the pool busy runs its tasks alone.
class TPool {
 public:
  // Runs Job on the calling thread and up to Helpers pool threads; false when the pool is busy.
  bool Run(TJob& Job, int32_t Helpers) {
    AcquireSRWLockExclusive(&Lock);
    if (Open != nullptr || Stopping) {
      ReleaseSRWLockExclusive(&Lock);
      return false;
    }
    AddThreads(Helpers);
    Open = &Job;
    Wanted = std::min<int32_t>(Helpers, static_cast<int32_t>(Threads.size()));
    ++Posted;
    ReleaseSRWLockExclusive(&Lock);
    WakeAllConditionVariable(&Wake);

    RunTasks(Job);

    // Helpers that wake from now on find no job; those inside it finish before Job goes away.
    AcquireSRWLockExclusive(&Lock);
    Open = nullptr;
    Wanted = 0;
    ReleaseSRWLockExclusive(&Lock);
    SpinWhile([&] { return Active.load() > 0; });
    AcquireSRWLockExclusive(&Lock);
    while (Active > 0) SleepConditionVariableSRW(&Done, &Lock, INFINITE, 0);
    ReleaseSRWLockExclusive(&Lock);
    return true;
  }

  // Starts threads until there are Helpers; the pool's threads are kept until Stop.
  void Start(int32_t Helpers) {
    AcquireSRWLockExclusive(&Lock);
    if (!Stopping) AddThreads(Helpers);
    ReleaseSRWLockExclusive(&Lock);
  }

  void Stop() {
    AcquireSRWLockExclusive(&Lock);
    Stopping = true;
    ++Posted;
    std::vector<HANDLE> threads;
    threads.swap(Threads);
    ReleaseSRWLockExclusive(&Lock);
    WakeAllConditionVariable(&Wake);
    for (HANDLE thread : threads) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
    AcquireSRWLockExclusive(&Lock);
    Stopping = false;
    ReleaseSRWLockExclusive(&Lock);
  }

 private:
  // Under the lock. A thread the system refuses is left out: fewer helpers join.
  void AddThreads(int32_t Helpers) {
    while (static_cast<int32_t>(Threads.size()) < Helpers) {
      HANDLE thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
      if (thread == nullptr) break;
      Threads.push_back(thread);
    }
  }

  static DWORD WINAPI ThreadMain(LPVOID Self) {
    static_cast<TPool*>(Self)->Serve();
    return 0;
  }

  void Serve() {
    AcquireSRWLockExclusive(&Lock);
    for (;;) {
      if (!Stopping && Wanted == 0) {
        const uint32_t seen = Posted;
        ReleaseSRWLockExclusive(&Lock);
        SpinWhile([&] { return Posted.load() == seen; });
        AcquireSRWLockExclusive(&Lock);
      }
      while (!Stopping && Wanted == 0) SleepConditionVariableSRW(&Wake, &Lock, INFINITE, 0);
      if (Stopping) break;
      --Wanted;
      ++Active;
      TJob* job = Open;
      ReleaseSRWLockExclusive(&Lock);
      RunTasks(*job);
      AcquireSRWLockExclusive(&Lock);
      if (--Active == 0) WakeAllConditionVariable(&Done);
    }
    ReleaseSRWLockExclusive(&Lock);
  }

  SRWLOCK Lock = SRWLOCK_INIT;
  CONDITION_VARIABLE Wake = CONDITION_VARIABLE_INIT, Done = CONDITION_VARIABLE_INIT;
  std::vector<HANDLE> Threads;
  TJob* Open = nullptr;
  // Changed under the lock; the atomics are also read without it while threads spin.
  int32_t Wanted = 0;                // helpers still to join the open job
  std::atomic<int32_t> Active{0};    // helpers inside it
  std::atomic<uint32_t> Posted{0};   // jobs opened, and stops, so far
  bool Stopping = false;
};

TPool& Pool() {
  static TPool pool;
  return pool;
}

}  // namespace

int32_t ProcessorCount() {
  static const int32_t count = [] {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
    int32_t n = 0;
    for (; process != 0; process &= process - 1) ++n;
    return n;
  }();
  return count;
}

void ParallelFor(int32_t Count, int32_t Workers, const std::function<void(int32_t, int32_t)>& Task) {
  TJob job{Task, Count};
  Workers = std::min(Workers, Count);
  if (Workers <= 1 || !Pool().Run(job, Workers - 1)) RunTasks(job);
  if (job.Failure) std::rethrow_exception(job.Failure);
}

void StartHelpers(int32_t Workers) {
  if (Workers > 1) Pool().Start(Workers - 1);
}

int32_t WorkersFor(int64_t Pixels, int32_t Limit) {
  constexpr int64_t kThreadedPixels = 1 << 17;
  return Pixels >= kThreadedPixels ? std::max(1, std::min(ProcessorCount(), Limit)) : 1;
}

void Finalize() { Pool().Stop(); }

}  // namespace ka_threads
