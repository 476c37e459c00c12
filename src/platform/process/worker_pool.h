// Work shared out to child processes. Each worker is a fork of this process that runs one job at a
// time for the indices it is handed and keeps its own state (its program-wide variables, its work
// file) from job to job. What a worker writes on standard error comes back here line by line.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace lymvex::platform {

struct WorkerJobs {
  size_t Count = 0;
  // In a worker: the job of an index; 0 when it succeeded.
  std::function<int(size_t index)> Run;
  // In a worker, after its last job, before it ends.
  std::function<void()> WorkerEnd;
  // Here: a job handed to a worker.
  std::function<void(size_t index)> Started;
  // Here: a job ended with the code Run returned, or -1 when its worker ended while on it.
  std::function<void(size_t index, int code)> Done;
  // Here: a line (without its line end) a worker wrote on standard error.
  std::function<void(std::string_view line)> Said;
  // Here, after a signal stopped the work: a job that was running and did not end.
  std::function<void(size_t index)> Unfinished;
};

// Runs every job in at most `workers` workers (and never more than there are jobs). An interrupt,
// termination or hang-up is passed on to every worker; once all of them have ended, Unfinished is
// told of the jobs cut short and the signal's number returned. 0 when every job ran.
int RunInWorkers(const WorkerJobs& jobs, int workers);

// Ends this process as the signal would, with its default action.
[[noreturn]] void EndBySignal(int signal_number);

// The number of processors this process may run on (at least 1).
int ProcessorCount();

}  // namespace lymvex::platform
