#include "core/ka_threads.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <exception>
#include <vector>

namespace ka_threads {

namespace {

using TTask = std::function<void(int32_t, int32_t)>;

int64_t Counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return frequency;
}

int64_t Microseconds(int64_t Count) { return CounterFrequency() * Count / 1000000; }

// Spins while Busy() holds and the counter is before Until; true when Busy() ended it. Each turn
// offers the processor to other threads: a thread that spins on the processor a busy system (or
// virtual machine) has given it is taken off it for long spells, and the caller of a job and its
// helpers may share one processor.
template <class Busy>
bool SpinWhile(Busy busy, int64_t Until) {
  while (busy()) {
    SwitchToThread();
    if (Counter() >= Until) return !busy();
  }
  return true;
}

// A helper that finds no work looks out for the next job this long before it sleeps: the jobs of
// one frame follow each other closely, and a sleeping thread takes long to wake.
constexpr int64_t kLookOut = 100;  // microseconds
// The caller waits this long without sleeping for the tasks the helpers are running: the wake of
// a sleeping thread costs about a millisecond on some systems, far more than most tasks left.
constexpr int64_t kAwaitTasks = 4000;  // microseconds

constexpr int32_t kMaxHelpers = 63;
constexpr int32_t kClosed = INT32_MAX;  // the next task of a job that is over

// How long before work is due a sleeping helper is woken: as long as threads on this system take
// to run again once their sleep ends, learned window by window from the first helper. Not yet
// running when the work came, it wakes twice as early (and a little more) the next time; waiting
// longer than kSlack for it, a quarter of the surplus earlier.
class TWakeAhead {
 public:
  int64_t Lead() const { return lead; }
  // The first helper sleeps until Lead() before the work of the window due.
  void Sleeping() { timed = true, woke = 0; }
  // It runs again at Now, at the end of that sleep.
  void Woke(int64_t Now) {
    if (timed && woke == 0) woke = Now;
  }
  // The work came at Now.
  void Came(int64_t Now) {
    if (!timed) return;
    timed = false;
    const int64_t surplus = Now - woke - Microseconds(kSlack);
    if (woke == 0) lead = std::min(2 * lead + Microseconds(250), Microseconds(kMostLead));
    else if (surplus > 0) lead = std::max(lead - surplus / 4, Microseconds(kLeastLead));
  }
  // No work comes in the window.
  void Rest() { timed = false; }

 private:
  static constexpr int64_t kSlack = 300, kLeastLead = 100, kMostLead = 3000;  // microseconds
  int64_t lead = Microseconds(1000);
  bool timed = false;
  int64_t woke = 0;
};

// Helper threads kept for the process. One job is open at a time: its tasks are claimed one by
// one, by the caller and by the helpers allowed to join it, through one word holding the job's
// number and its next task, so a helper that comes late (or never) claims nothing of this job or
// of a later one, and the caller runs every task no helper has claimed. The caller waits only for
// tasks a helper has begun. The job's fields live in the pool and are read by a helper only after
// it claimed a task, while the caller still waits for it.
class TPool {
 public:
  // Runs Task for [0, Count) on the calling thread and up to Helpers pool threads; false when the
  // pool serves another job (a nested call, or another thread), which then runs on the caller.
  bool Run(const TTask& Task, int32_t Count, int32_t Helpers, std::exception_ptr& Failure) {
    if (Busy.exchange(true, std::memory_order_acquire)) return false;
    Helpers = std::min({Helpers, kMaxHelpers, Count - 1});
    if (ThreadCount.load(std::memory_order_acquire) < Helpers) Start(Helpers);
    JobTask.store(&Task, std::memory_order_relaxed);
    JobCount.store(Count, std::memory_order_release);
    JobHelpers.store(Helpers, std::memory_order_release);
    Finished.store(0, std::memory_order_relaxed);
    Failed.store(false, std::memory_order_relaxed);
    JobFailure = nullptr;
    const uint32_t job = ++Jobs;
    Ticket.store(uint64_t(job) << 32, std::memory_order_seq_cst);
    WakeSleepers(Helpers);

    Work(job, 0);
    AwaitTasks(Count);
    // Closed before its fields change: a helper that comes late for it must find no task to
    // claim under the next job's count.
    Ticket.store((uint64_t(job) << 32) | uint32_t(kClosed), std::memory_order_seq_cst);
    Failure = JobFailure;
    Busy.store(false, std::memory_order_release);
    return true;
  }

  // Starts threads until there are Helpers (a thread the system refuses is left out).
  void Start(int32_t Helpers) {
    AcquireSRWLockExclusive(&Lock);
    Helpers = std::min(Helpers, kMaxHelpers);
    for (int32_t i = ThreadCount.load(); i < Helpers && !Stopping; ++i) {
      THelper& h = Slots[size_t(i)];
      h.Pool = this;
      h.Index = i;
      h.Thread = CreateThread(nullptr, 0, ThreadMain, &h, 0, nullptr);
      if (h.Thread == nullptr) break;
      ThreadCount.store(i + 1, std::memory_order_release);
    }
    ReleaseSRWLockExclusive(&Lock);
  }

  // Helpers below Helpers look out for work without sleeping from From to Until (counter values);
  // one asleep before From wakes by then.
  void KeepReady(int32_t Helpers, int64_t From, int64_t Until) {
    AcquireSRWLockExclusive(&Lock);
    const int64_t now = Counter();
    if (Helpers <= 0) Ahead.Rest();
    else if (From <= now) Ahead.Came(now);
    ReadyHelpers = std::min(Helpers, kMaxHelpers);
    ReadyFrom = From;
    ReadyUntil = Until;
    ++ReadyChanges;
    ReleaseSRWLockExclusive(&Lock);
    // A helper tests the time to be ready under the lock before it sleeps.
    for (int32_t i = 0; i < std::min(ThreadCount.load(), Helpers); ++i)
      if (Slots[size_t(i)].Asleep.load()) WakeConditionVariable(&Slots[size_t(i)].Wake);
  }

  void Hold(bool Held) { Holding.store(Held); }

  int64_t WakeLead() {
    AcquireSRWLockExclusive(&Lock);
    const int64_t lead = Ahead.Lead();
    ReleaseSRWLockExclusive(&Lock);
    return lead * 1000000 / CounterFrequency();
  }

  void Stop() {
    AcquireSRWLockExclusive(&Lock);
    Stopping = true;
    const int32_t threads = ThreadCount.load();
    ReleaseSRWLockExclusive(&Lock);
    for (int32_t i = 0; i < threads; ++i) WakeConditionVariable(&Slots[size_t(i)].Wake);
    for (int32_t i = 0; i < threads; ++i) {
      WaitForSingleObject(Slots[size_t(i)].Thread, INFINITE);
      CloseHandle(Slots[size_t(i)].Thread);
      Slots[size_t(i)].Thread = nullptr;
    }
    AcquireSRWLockExclusive(&Lock);
    ThreadCount.store(0);
    Stopping = false;
    ReleaseSRWLockExclusive(&Lock);
  }

 private:
  struct THelper {
    TPool* Pool = nullptr;
    int32_t Index = 0;
    HANDLE Thread = nullptr;
    CONDITION_VARIABLE Wake = CONDITION_VARIABLE_INIT;
    std::atomic<bool> Asleep{false};
  };

  static DWORD WINAPI ThreadMain(LPVOID Helper) {
    THelper& h = *static_cast<THelper*>(Helper);
    h.Pool->Serve(h);
    return 0;
  }

  // The next task of job Job for worker Worker, or -1 when it has none left to claim (or is over,
  // or is not one Worker may join). The fields are those of Job when the claim succeeds: a job
  // is closed before they change.
  int32_t Claim(uint32_t Job, int32_t Worker) {
    uint64_t ticket = Ticket.load(std::memory_order_acquire);
    for (;;) {
      if (uint32_t(ticket >> 32) != Job) return -1;
      const int32_t next = int32_t(uint32_t(ticket));
      if (next >= JobCount.load(std::memory_order_acquire) || Worker > JobHelpers.load(std::memory_order_acquire))
        return -1;
      if (Ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel)) return next;
    }
  }

  // The tasks of job Job not yet begun, claimed at once: they are skipped. Answers how many.
  int32_t SkipRest(uint32_t Job, int32_t Count) {
    uint64_t ticket = Ticket.load(std::memory_order_acquire);
    while (uint32_t(ticket >> 32) == Job && int32_t(uint32_t(ticket)) < Count) {
      if (Ticket.compare_exchange_weak(ticket, (uint64_t(Job) << 32) | uint32_t(Count), std::memory_order_acq_rel))
        return Count - int32_t(uint32_t(ticket));
    }
    return 0;
  }

  // Runs the tasks of job Job that this thread claims, as worker Worker.
  void Work(uint32_t Job, int32_t Worker) {
    const TTask* task = nullptr;
    int32_t count = 0;
    for (int32_t i = Claim(Job, Worker); i >= 0; i = Claim(Job, Worker)) {
      if (!task) {
        task = JobTask.load(std::memory_order_relaxed);
        count = JobCount.load(std::memory_order_relaxed);
      }
      int32_t done = 1;
      try {
        (*task)(Worker, i);
      } catch (...) {
        if (!Failed.exchange(true)) JobFailure = std::current_exception();
        done += SkipRest(Job, count);
      }
      if (Finished.fetch_add(done, std::memory_order_seq_cst) + done == count && CallerAsleep.load()) {
        // The caller tests for the last task under the lock before it sleeps.
        AcquireSRWLockExclusive(&Lock);
        ReleaseSRWLockExclusive(&Lock);
        WakeAllConditionVariable(&Done);
      }
    }
  }

  void AwaitTasks(int32_t Count) {
    const auto running = [&] { return Finished.load() < Count; };
    if (SpinWhile(running, Counter() + Microseconds(kAwaitTasks))) return;
    AcquireSRWLockExclusive(&Lock);
    CallerAsleep.store(true);
    while (running()) SleepConditionVariableSRW(&Done, &Lock, INFINITE, 0);
    CallerAsleep.store(false);
    ReleaseSRWLockExclusive(&Lock);
  }

  void WakeSleepers(int32_t Helpers) {
    for (int32_t i = 0; i < Helpers; ++i) {
      THelper& h = Slots[size_t(i)];
      if (!h.Asleep.load(std::memory_order_seq_cst)) continue;
      // The helper tests for work under the lock before it sleeps.
      AcquireSRWLockExclusive(&Lock);
      ReleaseSRWLockExclusive(&Lock);
      WakeConditionVariable(&h.Wake);
    }
  }

  // A job helper Index may join, other than the job it served last.
  bool HasJob(int32_t Index, uint32_t Served) const {
    const uint64_t ticket = Ticket.load(std::memory_order_seq_cst);
    return uint32_t(ticket >> 32) != Served && Index < JobHelpers.load(std::memory_order_relaxed) &&
           int32_t(uint32_t(ticket)) < JobCount.load(std::memory_order_relaxed) && !Holding.load();
  }

  void Serve(THelper& h) {
    uint32_t served = 0;
    int64_t lookOutUntil = 0;
    AcquireSRWLockExclusive(&Lock);
    while (!Stopping.load()) {
      const bool ready = h.Index < ReadyHelpers;
      const uint32_t changes = ReadyChanges.load();
      const int64_t now = Counter();
      const int64_t wakeAt = ReadyFrom - Ahead.Lead();
      const int64_t spinUntil = std::max(lookOutUntil, ready && now >= wakeAt ? ReadyUntil : 0);
      if (HasJob(h.Index, served)) {
        ReleaseSRWLockExclusive(&Lock);
        served = uint32_t(Ticket.load(std::memory_order_acquire) >> 32);
        Work(served, h.Index + 1);
        lookOutUntil = Counter() + Microseconds(kLookOut);
        AcquireSRWLockExclusive(&Lock);
      } else if (now < spinUntil) {
        // Looks out for a job, or a new time to be ready, until the time is up.
        ReleaseSRWLockExclusive(&Lock);
        SpinWhile([&] { return !HasJob(h.Index, served) && ReadyChanges.load() == changes && !Stopping.load(); },
                  spinUntil);
        AcquireSRWLockExclusive(&Lock);
      } else {
        // Asleep until a job or a new time to be ready, or until the time to be ready comes.
        const bool timed = ready && now < wakeAt;
        const DWORD wait = timed ? DWORD((wakeAt - now) * 1000 / CounterFrequency() + 1) : INFINITE;
        if (timed && h.Index == 0) Ahead.Sleeping();
        h.Asleep.store(true, std::memory_order_seq_cst);
        if (!HasJob(h.Index, served)) SleepConditionVariableSRW(&h.Wake, &Lock, wait, 0);
        h.Asleep.store(false, std::memory_order_relaxed);
        if (timed && h.Index == 0 && Counter() >= wakeAt) Ahead.Woke(Counter());
      }
    }
    ReleaseSRWLockExclusive(&Lock);
  }

  SRWLOCK Lock = SRWLOCK_INIT;
  CONDITION_VARIABLE Done = CONDITION_VARIABLE_INIT;
  std::array<THelper, kMaxHelpers> Slots;
  std::atomic<int32_t> ThreadCount{0};
  std::atomic<bool> Stopping{false};  // changed under the lock
  std::atomic<bool> Holding{false};

  // The open job: its number and next task, then what a helper reads once it claimed a task.
  std::atomic<bool> Busy{false};
  uint32_t Jobs = 0;  // the caller's count of jobs opened
  std::atomic<uint64_t> Ticket{uint32_t(kClosed)};
  std::atomic<const TTask*> JobTask{nullptr};
  std::atomic<int32_t> JobCount{0}, JobHelpers{0}, Finished{0};
  std::atomic<bool> Failed{false}, CallerAsleep{false};
  std::exception_ptr JobFailure;

  // When helpers below ReadyHelpers look out for work without sleeping; under the lock.
  int32_t ReadyHelpers = 0;
  int64_t ReadyFrom = 0, ReadyUntil = 0;
  std::atomic<uint32_t> ReadyChanges{0};
  TWakeAhead Ahead;  // under the lock
};

TPool& Pool() {
  static TPool pool;
  return pool;
}

std::atomic<int32_t> processorsInUse{0};

}  // namespace

int32_t ProcessorCount() {
  if (const int32_t n = processorsInUse.load(std::memory_order_relaxed); n > 0) return n;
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
  Workers = std::min(Workers, Count);
  std::exception_ptr failure;
  if (Workers <= 1 || !Pool().Run(Task, Count, Workers - 1, failure)) {
    for (int32_t i = 0; i < Count; ++i) Task(0, i);
    return;
  }
  if (failure) std::rethrow_exception(failure);
}

void StartHelpers(int32_t Workers) {
  if (Workers > 1) Pool().Start(Workers - 1);
}

void KeepReady(int32_t Workers, int64_t FromMicroseconds, int64_t UntilMicroseconds) {
  const int64_t now = Counter();
  Pool().KeepReady(Workers - 1, now + Microseconds(FromMicroseconds), now + Microseconds(UntilMicroseconds));
}

int32_t WorkersFor(int64_t Pixels, int32_t Limit) {
  constexpr int64_t kThreadedPixels = 1 << 17;
  return Pixels >= kThreadedPixels ? std::max(1, std::min(ProcessorCount(), Limit)) : 1;
}

void Finalize() { Pool().Stop(); }

namespace detail {

void UseProcessors(int32_t Count) { processorsInUse = std::max(Count, 0); }
void HoldHelpers(bool Held) { Pool().Hold(Held); }
int64_t WakeLeadMicroseconds() { return Pool().WakeLead(); }

}  // namespace detail

}  // namespace ka_threads
