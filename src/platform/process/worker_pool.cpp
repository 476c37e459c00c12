#include "platform/process/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace lymvex::platform {

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// A worker's line that tells a job's end: the marker, the index, a blank, the code.
// Each worker holds its next job already, so that it never waits for this process between two.
constexpr size_t JobsHeld = 2;
constexpr char DoneMarker = '\x01';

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

struct Worker {
  pid_t pid = -1;
  int orders = -1;   // indices to the worker
  int replies = -1;  // its standard error, job ends included
  std::string pending;
  std::deque<size_t> jobs;  // handed out, in order; the first is the one running
};

// The worker's side: its standard error is the replies pipe; it takes indices until the orders
// pipe closes.
[[noreturn]] void WorkerMain(const WorkerJobs& jobs, int orders, int replies) {
  dup2(replies, STDERR_FILENO);
  close(replies);
  uint32_t index = 0;
  while (ReadAll(orders, &index, sizeof index)) {
    const int code = jobs.Run(index);
    const std::string line =
        std::string(1, DoneMarker) + std::to_string(index) + " " + std::to_string(code) + "\n";
    WriteAll(STDERR_FILENO, line.data(), line.size());
  }
  if (jobs.WorkerEnd) jobs.WorkerEnd();
  _exit(0);
}

class Pool {
 public:
  explicit Pool(const WorkerJobs& jobs) : jobs_(jobs) {}

  int Run(int workers) {
    const size_t count = std::min(jobs_.Count, static_cast<size_t>(std::max(workers, 1)));
    for (size_t k = 0; k < count && Start(); ++k) {
    }
    for (Worker& w : workers_) Feed(w);
    while (Live() > 0) {
      if (stop_signal != 0 && !stopping_) Stop();
      Wait();
    }
    if (stopping_) {
      for (Worker& w : workers_) {
        if (!w.jobs.empty() && jobs_.Unfinished) jobs_.Unfinished(w.jobs.front());
      }
      return stop_signal;
    }
    // No worker could be started for what is left.
    for (size_t index; NextJob(index);) {
      if (jobs_.Done) jobs_.Done(index, -1);
    }
    return 0;
  }

 private:
  bool Start() {
    int orders[2], replies[2];
    if (pipe2(orders, O_CLOEXEC) != 0) return false;
    if (pipe2(replies, O_CLOEXEC) != 0) {
      close(orders[0]);
      close(orders[1]);
      return false;
    }
    // No stop may reach the new worker before it has its own handling.
    sigset_t blocked, saved;
    sigemptyset(&blocked);
    for (int s : StopSignals) sigaddset(&blocked, s);
    sigprocmask(SIG_BLOCK, &blocked, &saved);
    const pid_t pid = fork();
    if (pid == 0) {
      for (int s : StopSignals) signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const Worker& other : workers_) {
        close(other.orders);
        close(other.replies);
      }
      close(wake_pipe[0]);
      close(wake_pipe[1]);
      close(orders[1]);
      close(replies[0]);
      WorkerMain(jobs_, orders[0], replies[1]);
    }
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    close(orders[0]);
    close(replies[1]);
    if (pid < 0) {
      close(orders[1]);
      close(replies[0]);
      return false;
    }
    Worker w;
    w.pid = pid;
    w.orders = orders[1];
    w.replies = replies[0];
    workers_.push_back(w);
    return true;
  }

  size_t Live() const {
    size_t n = 0;
    for (const Worker& w : workers_) n += w.replies >= 0 ? 1 : 0;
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
        close(w.orders);
        w.orders = -1;
        return;
      }
      const auto index = static_cast<uint32_t>(next);
      if (!WriteAll(w.orders, &index, sizeof index)) {
        returned_.push_front(next);  // its end shows on its replies
        return;
      }
      w.jobs.push_back(next);
      if (jobs_.Started) jobs_.Started(next);
    }
  }

  void Stop() {
    stopping_ = true;
    for (Worker& w : workers_) {
      if (w.replies >= 0) kill(w.pid, stop_signal);
      if (w.orders >= 0) {
        close(w.orders);
        w.orders = -1;
      }
    }
  }

  void Wait() {
    std::vector<pollfd> fds{{wake_pipe[0], POLLIN, 0}};
    std::vector<size_t> owners{0};
    for (size_t i = 0; i < workers_.size(); ++i) {
      if (workers_[i].replies < 0) continue;
      fds.push_back({workers_[i].replies, POLLIN, 0});
      owners.push_back(i);
    }
    if (poll(fds.data(), fds.size(), -1) < 0) return;  // a signal: looked at by the caller
    if (fds[0].revents != 0) {
      char drain[64];
      (void)!read(wake_pipe[0], drain, sizeof drain);
    }
    for (size_t k = 1; k < fds.size(); ++k) {
      Worker& w = workers_[owners[k]];
      if (fds[k].revents != 0 && w.replies == fds[k].fd) Read(w);
    }
  }

  void Read(Worker& w) {
    char buffer[4096];
    const ssize_t n = read(w.replies, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) return Ended(w);
    w.pending.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    for (size_t end; (end = w.pending.find('\n', start)) != std::string::npos; start = end + 1) {
      Line(w, std::string_view(w.pending).substr(start, end - start));
    }
    w.pending.erase(0, start);
  }

  void Line(Worker& w, std::string_view line) {
    if (line.empty() || line[0] != DoneMarker) {
      if (jobs_.Said) jobs_.Said(line);
      return;
    }
    const std::string text(line.substr(1));
    char* rest = nullptr;
    const size_t index = std::strtoul(text.c_str(), &rest, 10);
    const int code = static_cast<int>(std::strtol(rest, nullptr, 10));
    if (!w.jobs.empty()) w.jobs.pop_front();
    if (jobs_.Done) jobs_.Done(index, code);
    Feed(w);
  }

  // The worker closed its replies: it has ended, of its own accord or not.
  void Ended(Worker& w) {
    close(w.replies);
    w.replies = -1;
    if (w.orders >= 0) close(w.orders);
    w.orders = -1;
    while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (stopping_) return;  // its running job, if any, is unfinished
    if (!w.jobs.empty()) {
      const size_t lost = w.jobs.front();
      w.jobs.pop_front();
      returned_.insert(returned_.begin(), w.jobs.begin(), w.jobs.end());
      w.jobs.clear();
      if (jobs_.Done) jobs_.Done(lost, -1);
    }
    // A worker lost with work still waiting is replaced, so that the rest is still done.
    if ((!returned_.empty() || next_ < jobs_.Count) && Start()) Feed(workers_.back());
  }

  const WorkerJobs& jobs_;
  std::deque<Worker> workers_;  // a replacement joins without moving the others
  size_t next_ = 0;
  std::deque<size_t> returned_;
  bool stopping_ = false;
};

}  // namespace

int RunInWorkers(const WorkerJobs& jobs, int workers) {
  if (jobs.Count == 0) return 0;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return 0;
  stop_signal = 0;
  struct sigaction note {
  }, ignore{}, saved[3]{}, saved_pipe{};
  note.sa_handler = NoteStop;
  sigemptyset(&note.sa_mask);
  for (size_t k = 0; k < 3; ++k) sigaction(StopSignals[k], &note, &saved[k]);
  // A worker that is gone must show as its closed pipe, not end this process.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved_pipe);

  Pool pool(jobs);
  const int stopped = pool.Run(workers);

  sigaction(SIGPIPE, &saved_pipe, nullptr);
  for (size_t k = 0; k < 3; ++k) sigaction(StopSignals[k], &saved[k], nullptr);
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
  return stopped;
}

void EndBySignal(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)), 1);
}

}  // namespace lymvex::platform
