// Work shared out to child processes. Each worker is a fork of this process that runs one job at a
// time for the indices it is handed and keeps its own state (its program-wide variables, its work
// file) from job to job. What a worker writes on standard error comes back here line by line; the
// end of each job comes back on a channel of its own, as fixed-size records, so that nothing a
// job prints (a file name holding line ends, say) can pass for one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lymvex::platform {

struct WorkerJobs {
  size_t Count = 0;
  // In a worker: the job of an index; 0 when it succeeded. An exception ends the worker (and
  // loses the job), never unwinds out of it.
  std::function<int(size_t index)> Run;
  // In a worker, after its last job, before it ends.
  std::function<void()> WorkerEnd;
  // A worker whose address space has grown by more than this since it started (a large job's
  // memory that the allocator keeps) ends after its job and a fresh one takes the rest of its
  // work, so that the next jobs have the room a first one has. 0: workers never retire.
  size_t RetireAfterGrowth = 0;
  // Here: a job handed to a worker.
  std::function<void(size_t index)> Started;
  // Here: a job ended with the code Run returned.
  std::function<void(size_t index, int code)> Done;
  // Here: a job whose worker ended while on it, with how it ended in the system's words
  // ("Killed", "exit status 70").
  std::function<void(size_t index, const std::string& how)> Lost;
  // Here: a job for which no worker could be started, with the system's reason (an errno).
  std::function<void(size_t index, int error)> Unstarted;
  // Here: a line (without its line end) a worker wrote on standard error.
  std::function<void(std::string_view line)> Said;
  // Here, after a signal or a failure of the pool stopped the work: a job that was running and
  // did not end.
  std::function<void(size_t index)> Unfinished;
};

// How the work ended: every job run (all zero), an ending signal passed on to every worker, or a
// failure of the pool itself (the call and its errno); in the last two cases the workers have
// ended and been reaped, and Unfinished told of the jobs cut short.
struct WorkEnd {
  int Signal = 0;
  int Error = 0;
  const char* Call = "";
};

// Runs every job in at most `workers` workers (and never more than there are jobs).
WorkEnd RunInWorkers(const WorkerJobs& jobs, int workers);

// The number of processors this process may run on (at least 1).
int ProcessorCount();

}  // namespace lymvex::platform
