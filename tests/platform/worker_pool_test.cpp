#include "platform/process/worker_pool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lymvex::platform {
namespace {

bool Ended(const WorkEnd& end) {
  return end.Signal == 0 && end.Error == 0;
}

TEST(WorkerPoolTest, EveryJobEndsOnceAndALostWorkerCostsOnlyItsJob) {
  for (int workers : {1, 3, 20}) {
    std::map<size_t, int> ends;
    std::vector<std::string> said;
    size_t started = 0;
    WorkerJobs jobs;
    jobs.Count = 8;
    jobs.Run = [](size_t index) {
      if (index == 2) _exit(3);  // the worker dies on this one
      std::fprintf(stderr, "job %zu\n", index);
      return index == 5 ? 1 : 0;
    };
    jobs.Started = [&](size_t) { ++started; };
    jobs.Done = [&](size_t index, int code) { EXPECT_TRUE(ends.emplace(index, code).second); };
    std::string how;
    jobs.Lost = [&](size_t index, const std::string& ended) {
      EXPECT_TRUE(ends.emplace(index, -1).second);
      how = ended;
    };
    jobs.Said = [&](std::string_view line) { said.emplace_back(line); };
    EXPECT_TRUE(Ended(RunInWorkers(jobs, workers)));
    EXPECT_EQ(how, "exit status 3");
    EXPECT_GE(started, 8u);  // a job a lost worker held unbegun is handed out again
    ASSERT_EQ(ends.size(), 8u) << workers;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(ends[i], i == 2 ? -1 : i == 5 ? 1 : 0) << i;
    EXPECT_EQ(said.size(), 7u);
  }
}

// What a job prints is only words, whatever it holds: line ends and the bytes that once marked a
// job's end (a file name made of them) neither end a job nor name one.
TEST(WorkerPoolTest, NothingAJobPrintsCanPassForTheEndOfAJob) {
  const std::string fakes[] = {
      std::string("a\n\x01") + "0 -1",         // "job 0 failed"
      std::string("a\n\x01") + "99999999 -1",  // a job that does not exist
      std::string("\x01") + "1 0",
      std::string(1, '\0') + "\n" + std::string(8, '\xff'),
  };
  for (int workers : {1, 2}) {
    std::map<size_t, int> ends;
    std::vector<std::string> said;
    WorkerJobs jobs;
    jobs.Count = 6;
    jobs.Run = [&](size_t index) {
      const std::string& fake = fakes[index % 4];
      std::fprintf(stderr, "%zu: ", index);
      std::fwrite(fake.data(), 1, fake.size(), stderr);
      std::fputc('\n', stderr);
      return index == 3 ? 1 : 0;
    };
    jobs.Done = [&](size_t index, int code) { EXPECT_TRUE(ends.emplace(index, code).second); };
    jobs.Said = [&](std::string_view line) { said.emplace_back(line); };
    EXPECT_TRUE(Ended(RunInWorkers(jobs, workers)));
    ASSERT_EQ(ends.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ends[i], i == 3 ? 1 : 0) << i;
    // Each job's words come whole and before its end.
    EXPECT_EQ(said.size(), 11u);  // one or two lines a job
  }
}

void* volatile large_leftover = nullptr;

// A worker that a large job left holding its memory hands its held work to a fresh one: the
// jobs after it run in a new process, none is lost or run twice.
TEST(WorkerPoolTest, AWorkerGrownByALargeJobIsReplacedForTheRest) {
  int pids[2];
  ASSERT_EQ(pipe(pids), 0);
  std::map<size_t, int> ends;
  WorkerJobs jobs;
  jobs.Count = 4;
  jobs.RetireAfterGrowth = 16u << 20;
  jobs.Run = [&](size_t index) {
    // What the allocator keeps after a large job, as if it were never given back.
    if (index == 1) large_leftover = std::malloc(64u << 20);
    const std::pair<uint32_t, pid_t> ran{static_cast<uint32_t>(index), getpid()};
    (void)!write(pids[1], &ran, sizeof ran);
    return 0;
  };
  jobs.Done = [&](size_t index, int code) { EXPECT_TRUE(ends.emplace(index, code).second); };
  EXPECT_TRUE(Ended(RunInWorkers(jobs, 1)));
  close(pids[1]);
  std::map<uint32_t, pid_t> ran_in;
  for (std::pair<uint32_t, pid_t> ran; read(pids[0], &ran, sizeof ran) == sizeof ran;) {
    EXPECT_TRUE(ran_in.emplace(ran.first, ran.second).second) << "job " << ran.first << " twice";
  }
  close(pids[0]);
  EXPECT_EQ(ends, (std::map<size_t, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  ASSERT_EQ(ran_in.size(), 4u);
  EXPECT_EQ(ran_in[0], ran_in[1]);
  EXPECT_NE(ran_in[1], ran_in[2]);
  EXPECT_EQ(ran_in[2], ran_in[3]);
}

// A job that throws ends its worker, not as a second copy of this program going on from the
// call: only this process comes back from RunInWorkers. The job counts as lost, the rest run.
TEST(WorkerPoolTest, AnExceptionInAWorkerEndsThatWorkerOnly) {
  int seen[2];
  ASSERT_EQ(pipe(seen), 0);
  std::map<size_t, int> ends;
  std::vector<std::string> said;
  WorkerJobs jobs;
  jobs.Count = 3;
  jobs.Run = [](size_t index) -> int {
    if (index == 1) throw std::runtime_error("out of luck");
    return 0;
  };
  jobs.Done = [&](size_t index, int code) { ends[index] = code; };
  jobs.Lost = [&](size_t index, const std::string&) { ends[index] = -1; };
  jobs.Said = [&](std::string_view line) { said.emplace_back(line); };
  EXPECT_TRUE(Ended(RunInWorkers(jobs, 1)));
  const pid_t me = getpid();
  ASSERT_EQ(write(seen[1], &me, sizeof me), static_cast<ssize_t>(sizeof me));
  close(seen[1]);
  pid_t back = 0;
  size_t returns = 0;
  while (read(seen[0], &back, sizeof back) == static_cast<ssize_t>(sizeof back)) ++returns;
  close(seen[0]);
  EXPECT_EQ(returns, 1u);
  EXPECT_EQ(back, me);
  EXPECT_EQ(ends, (std::map<size_t, int>{{0, 0}, {1, -1}, {2, 0}}));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("out of luck"), std::string::npos);
}

// With no descriptor to spare for a worker's pipes, every job is told as not started, with the
// system's reason, and nothing passes as run.
TEST(WorkerPoolTest, JobsNoWorkerCouldBeStartedForAreToldWithTheReason) {
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowest_free = dup(0);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  for (rlim_t spare : {0, 2}) {  // none at all; the wake-up pipe but no worker's
    std::map<size_t, int> unstarted;
    size_t done = 0;
    WorkerJobs jobs;
    jobs.Count = 3;
    jobs.Run = [](size_t) { return 0; };
    jobs.Done = [&](size_t, int) { ++done; };
    jobs.Unstarted = [&](size_t index, int error) { unstarted[index] = error; };
    struct rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(lowest_free) + spare;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const WorkEnd end = RunInWorkers(jobs, 2);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(Ended(end));
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(unstarted, (std::map<size_t, int>{{0, EMFILE}, {1, EMFILE}, {2, EMFILE}})) << spare;
  }
}

// An ending signal stops the work: passed on to every worker (which ends by it), each reaped,
// the running jobs told as unfinished and the signal returned.
TEST(WorkerPoolTest, AnEndingSignalIsPassedToTheWorkersAndTheyAreReaped) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    int pids[2];
    ASSERT_EQ(pipe(pids), 0);
    std::vector<size_t> unfinished;
    WorkerJobs jobs;
    jobs.Count = 4;
    jobs.Run = [&](size_t) {
      const pid_t me = getpid();
      (void)!write(pids[1], &me, sizeof me);
      if (getppid() != 1) kill(getppid(), signal_number);
      pause();
      return 0;
    };
    jobs.Unfinished = [&](size_t index) { unfinished.push_back(index); };
    const WorkEnd end = RunInWorkers(jobs, 2);
    close(pids[1]);
    EXPECT_EQ(end.Signal, signal_number);
    EXPECT_FALSE(unfinished.empty());
    for (pid_t worker; read(pids[0], &worker, sizeof worker) == sizeof worker;) {
      EXPECT_NE(kill(worker, 0), 0) << "worker " << worker << " outlived the stop";
    }
    close(pids[0]);
  }
}

}  // namespace
}  // namespace lymvex::platform
