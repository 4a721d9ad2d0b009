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
// in [0, Workers), for storage of its own. When a task throws, the tasks not yet begun are
// skipped and the first exception is raised again on the caller once the others have ended.
void ParallelFor(int32_t Count, int32_t Workers, const std::function<void(int32_t Worker, int32_t Index)>& Task);

// Starts the helper threads that ParallelFor on Workers threads would use, so that a first job
// finds them running: a thread takes a while to start, and until it runs, the job's tasks fall
// to the threads already there.
void StartHelpers(int32_t Workers);

// How many threads pixel work over Pixels pixels is worth sharing among: 1 for small images,
// where waking helpers costs more than it saves, else every processor, at most Limit.
int32_t WorkersFor(int64_t Pixels, int32_t Limit);

// Ends the threads kept for ParallelFor (the package calls it before the library is unloaded).
void Finalize();

}  // namespace ka_threads
