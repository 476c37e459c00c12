#include "platform/process/worker_pool.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/process/program_end.h"

namespace lymvex::platform {

namespace {

// Each worker holds its next job already, so that it never waits for this process between two.
constexpr size_t JobsHeld = 2;
// The exit of a worker whose job threw: the job is lost, the worker's files removed.
constexpr int WorkerFault = 70;

// A job's end as a worker sends it: well under PIPE_BUF, so written and read whole. The index
// Retiring instead tells that the worker takes no more jobs; those it holds are handed back.
struct JobEnd {
  uint32_t Index;
  int32_t Code;
};
constexpr uint32_t Retiring = UINT32_MAX;

// This process's address space in bytes, as `ulimit -v` counts it; 0 when it cannot be told.
size_t AddressSpace() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long pages = 0;
  const bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  return read ? pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t stop_signal = 0;

void NoteStop(int signal_number) {
  if (stop_signal == 0) stop_signal = signal_number;
  const int saved = errno;
  const char byte = 0;
  (void)!write(wake_pipe[1], &byte, 1);
  errno = saved;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

struct Worker {
  pid_t pid = -1;
  int orders = -1;  // indices to the worker
  int ends = -1;    // JobEnd records from it
  int said = -1;    // its standard error
  std::string ends_pending;
  std::string said_pending;
  std::deque<size_t> jobs;  // handed out, in order; the first is the one running
};

// Ends a worker whose job threw: its own files go, the job is lost, nothing unwinds further.
[[noreturn]] void WorkerFailed(const WorkerJobs& jobs, const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  try {
    if (jobs.WorkerEnd) jobs.WorkerEnd();
  } catch (...) {
  }
  std::fflush(stderr);
  _exit(WorkerFault);
}

// The worker's side: its standard error is the said pipe; it takes indices until the orders
// pipe closes and tells each end on the ends pipe, after its words.
[[noreturn]] void WorkerMain(const WorkerJobs& jobs, int orders, int ends, int said) {
  dup2(said, STDERR_FILENO);
  close(said);
  try {
    const size_t start_size = AddressSpace();
    uint32_t index = 0;
    while (ReadAll(orders, &index, sizeof index) && index < jobs.Count) {
      const JobEnd end{index, static_cast<int32_t>(jobs.Run(index))};
      std::fflush(stderr);
      if (!WriteAll(ends, &end, sizeof end)) break;
      if (jobs.RetireAfterGrowth > 0 && start_size > 0 &&
          AddressSpace() > start_size + jobs.RetireAfterGrowth) {
        const JobEnd retiring{Retiring, 0};
        WriteAll(ends, &retiring, sizeof retiring);
        break;
      }
    }
    if (jobs.WorkerEnd) jobs.WorkerEnd();
  } catch (const std::exception& e) {
    WorkerFailed(jobs, e.what());
  } catch (...) {
    WorkerFailed(jobs, "unknown exception");
  }
  std::fflush(stderr);
  _exit(0);
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return strsignal(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "wait status " + std::to_string(status);
}

class Pool {
 public:
  // Saved_pipe: SIGPIPE's disposition before the pool ignored it, which a worker takes back.
  Pool(const WorkerJobs& jobs, const struct sigaction& saved_pipe)
      : jobs_(jobs), saved_pipe_(saved_pipe) {}

  WorkEnd Run(int workers) {
    const size_t count = std::min(jobs_.Count, static_cast<size_t>(std::max(workers, 1)));
    for (size_t k = 0; k < count && Start(); ++k) {
    }
    for (Worker& w : workers_) Feed(w);
    while (Live() > 0) {
      if (stop_signal != 0 && !stopping_) Stop(stop_signal);
      if (!Wait()) {
        Fail("poll", errno);
        break;
      }
    }
    WorkEnd end;
    end.Error = failure_;
    end.Call = failed_call_;
    end.Signal = failure_ == 0 ? stop_signal : 0;
    if (stopping_) {
      for (Worker& w : workers_) {
        if (!w.jobs.empty() && jobs_.Unfinished) jobs_.Unfinished(w.jobs.front());
      }
      return end;
    }
    // No worker could be started for what is left.
    for (size_t index; NextJob(index);) {
      if (jobs_.Unstarted) jobs_.Unstarted(index, start_error_);
    }
    return end;
  }

 private:
  bool Start() {
    int orders[2], ends[2], said[2];
    if (pipe2(orders, O_CLOEXEC) != 0) return NotStarted(errno, {});
    if (pipe2(ends, O_CLOEXEC) != 0) return NotStarted(errno, {orders[0], orders[1]});
    if (pipe2(said, O_CLOEXEC) != 0) {
      return NotStarted(errno, {orders[0], orders[1], ends[0], ends[1]});
    }
    // No stop may reach the new worker before it has its own handling.
    sigset_t blocked, saved;
    sigemptyset(&blocked);
    for (int s : EndingSignals()) sigaddset(&blocked, s);
    sigprocmask(SIG_BLOCK, &blocked, &saved);
    const pid_t pid = fork();
    if (pid == 0) {
      EndDiversion();
      ForgetEveryFileOnSignal();  // the parent's, not this worker's
      sigaction(SIGPIPE, &saved_pipe_, nullptr);
      sigprocmask(SIG_SETMASK, &saved, nullptr);
      for (const Worker& other : workers_) {
        close(other.orders);
        close(other.ends);
        close(other.said);
      }
      close(wake_pipe[0]);
      close(wake_pipe[1]);
      close(orders[1]);
      close(ends[0]);
      close(said[0]);
      WorkerMain(jobs_, orders[0], ends[1], said[1]);
    }
    const int fork_error = errno;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    close(orders[0]);
    close(ends[1]);
    close(said[1]);
    if (pid < 0) return NotStarted(fork_error, {orders[1], ends[0], said[0]});
    // Words are read as they come, without waiting for more.
    fcntl(said[0], F_SETFL, fcntl(said[0], F_GETFL) | O_NONBLOCK);
    Worker w;
    w.pid = pid;
    w.orders = orders[1];
    w.ends = ends[0];
    w.said = said[0];
    workers_.push_back(w);
    return true;
  }

  bool NotStarted(int error, std::initializer_list<int> opened) {
    for (int fd : opened) close(fd);
    start_error_ = error;
    return false;
  }

  size_t Live() const {
    size_t n = 0;
    for (const Worker& w : workers_) n += w.ends >= 0 ? 1 : 0;
    return n;
  }

  // The job to hand out next: one a lost worker held but had not begun, else the next new one.
  bool NextJob(size_t& index) {
    if (!returned_.empty()) {
      index = returned_.front();
      returned_.pop_front();
      return true;
    }
    if (next_ >= jobs_.Count) return false;
    index = next_++;
    return true;
  }

  // Tops the worker's jobs up, or tells it there are none left.
  void Feed(Worker& w) {
    while (w.orders >= 0 && w.jobs.size() < JobsHeld) {
      size_t next = 0;
      if (stopping_ || !NextJob(next)) {
        CloseFd(w.orders);
        return;
      }
      const auto index = static_cast<uint32_t>(next);
      if (!WriteAll(w.orders, &index, sizeof index)) {
        returned_.push_front(next);  // its end shows on its pipes
        CloseFd(w.orders);
        return;
      }
      w.jobs.push_back(next);
      if (jobs_.Started) jobs_.Started(next);
    }
  }

  void Stop(int signal_number) {
    stopping_ = true;
    for (Worker& w : workers_) {
      if (w.ends >= 0) kill(w.pid, signal_number);
      CloseFd(w.orders);
    }
  }

  // The pool cannot go on watching its workers: each is stopped as a termination stops it and
  // reaped; what it was doing is unfinished.
  void Fail(const char* call, int error) {
    failure_ = error;
    failed_call_ = call;
    Stop(SIGTERM);
    for (Worker& w : workers_) {
      if (w.ends < 0) continue;
      CloseFd(w.ends);
      CloseFd(w.said);
      Reap(w);
    }
  }

  // The worker's wait status, once it has ended.
  static int Reap(const Worker& w) {
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

  // False when poll itself failed; a signal only wakes it, to be looked at by the caller.
  bool Wait() {
    std::vector<pollfd> fds{{wake_pipe[0], POLLIN, 0}};
    std::vector<size_t> owners{0};
    for (size_t i = 0; i < workers_.size(); ++i) {
      const Worker& w = workers_[i];
      if (w.ends < 0) continue;
      fds.push_back({w.ends, POLLIN, 0});
      owners.push_back(i);
      if (w.said >= 0) {
        fds.push_back({w.said, POLLIN, 0});
        owners.push_back(i);
      }
    }
    if (poll(fds.data(), fds.size(), -1) < 0) return errno == EINTR;
    if (fds[0].revents != 0) {
      char drain[64];
      (void)!read(wake_pipe[0], drain, sizeof drain);
    }
    for (size_t k = 1; k < fds.size(); ++k) {
      Worker& w = workers_[owners[k]];
      if (fds[k].revents == 0) continue;
      if (fds[k].fd == w.said) {
        ReadSaid(w);
      } else if (fds[k].fd == w.ends) {
        ReadEnds(w);
      }
    }
    return true;
  }

  // Takes what the worker has said so far and passes on each whole line; at its end, the rest.
  void ReadSaid(Worker& w, bool last = false) {
    char buffer[4096];
    while (w.said >= 0) {
      const ssize_t n = read(w.said, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) CloseFd(w.said);
        break;
      }
      w.said_pending.append(buffer, static_cast<size_t>(n));
    }
    size_t start = 0;
    for (size_t end; (end = w.said_pending.find('\n', start)) != std::string::npos;
         start = end + 1) {
      if (jobs_.Said) jobs_.Said(std::string_view(w.said_pending).substr(start, end - start));
    }
    w.said_pending.erase(0, start);
    if (last && !w.said_pending.empty()) {
      if (jobs_.Said) jobs_.Said(w.said_pending);
      w.said_pending.clear();
    }
  }

  void ReadEnds(Worker& w) {
    char buffer[sizeof(JobEnd) * 64];
    const ssize_t n = read(w.ends, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) return Ended(w);
    w.ends_pending.append(buffer, static_cast<size_t>(n));
    // A job's words were written before its end: take them first, so they come before it.
    ReadSaid(w);
    size_t used = 0;
    for (; w.ends_pending.size() - used >= sizeof(JobEnd); used += sizeof(JobEnd)) {
      JobEnd end;
      std::copy_n(w.ends_pending.data() + used, sizeof end, reinterpret_cast<char*>(&end));
      if (end.Index == Retiring) {
        // Its held jobs were never begun: they go first to the worker that replaces it.
        returned_.insert(returned_.begin(), w.jobs.begin(), w.jobs.end());
        w.jobs.clear();
        CloseFd(w.orders);
        continue;
      }
      // Only the job it is on can end; anything else means the worker is not itself.
      if (w.jobs.empty() || end.Index != w.jobs.front()) {
        kill(w.pid, SIGKILL);
        w.ends_pending.clear();
        return Ended(w);
      }
      w.jobs.pop_front();
      if (jobs_.Done) jobs_.Done(end.Index, end.Code);
    }
    w.ends_pending.erase(0, used);
    Feed(w);
  }

  // The worker closed its ends: it has ended, of its own accord or not.
  void Ended(Worker& w) {
    CloseFd(w.ends);
    CloseFd(w.orders);
    const int status = Reap(w);
    ReadSaid(w, true);  // what it said last, a crash's own words included
    CloseFd(w.said);
    if (stopping_) return;  // its running job, if any, is unfinished
    if (!w.jobs.empty()) {
      const size_t lost = w.jobs.front();
      w.jobs.pop_front();
      returned_.insert(returned_.begin(), w.jobs.begin(), w.jobs.end());
      w.jobs.clear();
      if (jobs_.Lost) jobs_.Lost(lost, HowItEnded(status));
    }
    // A worker lost with work still waiting is replaced, so that the rest is still done.
    if ((!returned_.empty() || next_ < jobs_.Count) && Start()) Feed(workers_.back());
  }

  const WorkerJobs& jobs_;
  std::deque<Worker> workers_;  // a replacement joins without moving the others
  size_t next_ = 0;
  std::deque<size_t> returned_;
  bool stopping_ = false;
  int start_error_ = 0;
  int failure_ = 0;
  const char* failed_call_ = "";
  const struct sigaction saved_pipe_;
};

}  // namespace

WorkEnd RunInWorkers(const WorkerJobs& jobs, int workers) {
  if (jobs.Count == 0) return {};
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    for (size_t index = 0; index < jobs.Count; ++index) {
      if (jobs.Unstarted) jobs.Unstarted(index, error);
    }
    return {};
  }
  stop_signal = 0;
  DivertEndingSignals(NoteStop);
  // A worker that is gone must show as its closed pipe, not end this process.
  struct sigaction ignore {
  }, saved_pipe{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved_pipe);

  Pool pool(jobs, saved_pipe);
  const WorkEnd end = pool.Run(workers);

  sigaction(SIGPIPE, &saved_pipe, nullptr);
  EndDiversion();
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
  return end;
}

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)), 1);
}

}  // namespace lymvex::platform
