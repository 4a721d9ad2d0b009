// Work spread over the processors: helper threads the library keeps and the calling thread share a
// range of independent tasks.
#pragma once

#include <cstdint>
#include <functional>

namespace ka_threads {

// The processors this process may run on (at least 1).
int32_t ProcessorCount();

// Runs Task(Worker, Index) once for every Index in [0, Count) on at most Workers threads, the
// caller's among them, and returns when every task has run. Each thread has its own Worker number
// in [0, Workers), for storage of its own. The caller runs every task no helper thread has begun,
// and waits only for those a helper runs. When a task throws, the tasks not yet begun are skipped
// and the first exception is raised again on the caller once the others have ended.
void ParallelFor(int32_t Count, int32_t Workers, const std::function<void(int32_t Worker, int32_t Index)>& Task);

// Starts the helper threads that ParallelFor on Workers threads would use, so that a first job
// finds them running: a thread takes a while to start, and until it runs, the job's tasks fall
// to the threads already there.
void StartHelpers(int32_t Workers);

// Keeps the helper threads that ParallelFor on Workers threads would use ready for work due
// FromMicroseconds from now: they look out for it without sleeping until UntilMicroseconds from
// now, and one asleep is woken ahead of From by as long as threads here take to run again once
// their sleep ends (learned from the calls before). A thread that sleeps can take a millisecond
// and more to run once woken, which a job would otherwise do without. Each call replaces the
// last; Workers 1 lets them all sleep once they find no work.
void KeepReady(int32_t Workers, int64_t FromMicroseconds, int64_t UntilMicroseconds);

// How many threads pixel work over Pixels pixels is worth sharing among: 1 for small images,
// where waking helpers costs more than it saves, else every processor, at most Limit.
int32_t WorkersFor(int64_t Pixels, int32_t Limit);

// Ends the threads kept for ParallelFor (the package calls it before the library is unloaded).
void Finalize();

namespace detail {
// For benchmarks and tests: work is shared as if the process had Count processors (0: as many as
// it may run on).
void UseProcessors(int32_t Count);
// For tests: while Held, no helper thread joins a job (as threads the system has not run yet).
void HoldHelpers(bool Held);
// For benchmarks: how long before work is due sleeping helpers are woken, as learned so far.
int64_t WakeLeadMicroseconds();
}  // namespace detail

}  // namespace ka_threads
