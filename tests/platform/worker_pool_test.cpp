#include "platform/process/worker_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lymvex::platform {
namespace {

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
    jobs.Said = [&](std::string_view line) { said.emplace_back(line); };
    EXPECT_EQ(RunInWorkers(jobs, workers), 0);
    EXPECT_GE(started, 8u);  // a job a lost worker held unbegun is handed out again
    ASSERT_EQ(ends.size(), 8u) << workers;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(ends[i], i == 2 ? -1 : i == 5 ? 1 : 0) << i;
    EXPECT_EQ(said.size(), 7u);
  }
}

}  // namespace
}  // namespace lymvex::platform
