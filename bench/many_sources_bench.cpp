// Many sources in one call: 2,000 sources of about 20 KB (one SCREEN of 60 controls each) as
// 2,000 separate lymvex-report calls, then as one call with -d and -j 1, then -j 4. Goals: -j 1
// at most a third of the separate calls; -j 4 at most 0.35 of -j 1 (on 4 cores or more). And the
// fixed cost of one call on a tiny source beside a trivial process (/bin/true) started the same
// way: at most 1 ms above it. Beside both, the floors the machine sets, timed in plain C
// (call_floor.c): the reports' replacement alone by one process and by four, and what any call
// must do (load libsqlite3, run the work file's statements, replace the report).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using namespace lymvex::bench;

constexpr int Sources = 2000;
constexpr size_t SourceBytes = 18 * 1024;  // the procedures; the screen brings it to about 20 KB
constexpr int Controls = 60;
constexpr double OneWorkerGoal = 1.0 / 3;
constexpr double FourWorkersGoal = 0.35;
constexpr double FixedCostGoalMs = 1.0;

// One whole run of the argv, in seconds; failed when it did not end with 0.
double TimeOnce(const std::vector<std::string>& argv, const char* what) {
  const ProcessRun run = RunProcess(argv);
  if (run.exit_code != 0) Fail(std::string(what) + " did not end well");
  return run.seconds;
}

// The sources S0000.CLA ... of the benchmark, in the folder.
std::vector<std::string> WriteSources(const std::string& dir) {
  std::vector<std::string> sources;
  for (int i = 0; i < Sources; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/S%04d.CLA", i);
    sources.push_back(dir + name);
    WriteSource(sources.back(), SourceBytes, Controls);
  }
  return sources;
}

}  // namespace

int main(int argc, char** argv) {
  // The benchmark's sources kept for a profile: --write DIR.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    WriteSources(argv[2]);
    return 0;
  }
  const std::string build = BuildDir();
  const std::string report = build + "/lymvex-report";
  if (!std::filesystem::exists(report)) {
    std::printf("many sources: SKIPPED, %s is not built (run make first)\n", report.c_str());
    return 0;
  }
  const std::string dir = MakeScratchDir("lymvex-many-bench");
  const std::string out = dir + "/reports";
  std::filesystem::create_directory(out);
  const std::vector<std::string> sources = WriteSources(dir);
  const size_t bytes = std::filesystem::file_size(sources.front());

  // The separate calls once (they take the longest by far); the calls with -d in turn, the best
  // of five, each over the reports of the round before (a fresh folder each round would time the
  // file system's making of 2,000 files more than the program).
  double separate = 0;
  for (const std::string& source : sources) {
    separate += TimeOnce({report, source, "-o", out + "/one.rpt"}, "a separate call");
  }
  // Beside them the floor the file system sets: the 2,000 reports only replaced, in plain C, by
  // one process and by four, in a folder of their own.
  const std::string floor_out = dir + "/floor";
  std::filesystem::create_directory(floor_out);
  const std::string replace_floor = build + "/bench/replace_floor";
  const std::string count = std::to_string(Sources);
  double best[4] = {0, 0, 0, 0};
  const char* jobs[2] = {"1", "4"};
  for (int round = 0; round < 5; ++round) {
    for (int k = 0; k < 2; ++k) {
      std::vector<std::string> call = {report, "-j", jobs[k], "-d", out};
      call.insert(call.end(), sources.begin(), sources.end());
      const double t = TimeOnce(call, "one call with -d");
      if (round == 0 || t < best[k]) best[k] = t;
      const double f =
          TimeOnce({replace_floor, "many", jobs[k], floor_out, count}, "the replacement floor");
      if (round == 0 || f < best[2 + k]) best[2 + k] = f;
    }
  }
  const double one_worker = best[0];
  const double four_workers = best[1];

  const std::string input = std::to_string(Sources) + " sources of " +
                            std::to_string(bytes / 1024) + " KB, " + std::to_string(Controls) +
                            " controls";
  PrintRow("lymvex-report -d -j 1", input, Seconds(one_worker),
           std::to_string(Sources) + " separate calls " + Seconds(separate),
           {one_worker / separate, 0}, OneWorkerGoal);
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  PrintRow("lymvex-report -d -j 4", input, Seconds(four_workers), "-j 1 " + Seconds(one_worker),
           {four_workers / one_worker, 0}, cores >= 4 ? FourWorkersGoal : 0);
  PrintRow("floor: 2000 reports replaced as -d does, 4 processes (plain C)",
           "the same folder, the reports of the round before", Seconds(best[3]),
           "1 process " + Seconds(best[2]), {best[3] / best[2], 0}, 0);

  // The fixed cost: a source of one control, in turn with the trivial process.
  const std::string tiny = dir + "/TINY.CLA";
  std::ofstream(tiny, std::ios::binary) << "P PROCEDURE\r\nS SCREEN\r\n  ROW(1,1) STRING('x')\r\n"
                                           "  .\r\n";
  // Beside it the floor of any call, in plain C: libsqlite3 loaded and the work file's statements
  // run, and the report replaced as -o does; then the replacement alone.
  std::vector<Samples> s;
  RunRounds({{"/bin/true"},
             {report, tiny, "-o", out + "/tiny.rpt"},
             {build + "/bench/call_floor", "both", floor_out + "/both.rpt"},
             {replace_floor, "replace", floor_out + "/alone.rpt"}},
            101, s);
  for (const Samples& contender : s) {
    if (contender.failed) Fail("the fixed-cost runs did not end well");
  }
  auto above_ms = [&](const Samples& contender) { return (contender.Best() - s[0].Best()) * 1e3; };
  PrintRow("lymvex-report, fixed cost above a trivial process (ms)", "a source of one control",
           Seconds(s[1].Best()), "/bin/true " + Seconds(s[0].Best()) + " (best of 101)",
           {above_ms(s[1]), 0}, FixedCostGoalMs);
  PrintRow("floor: libsqlite3, the work file's statements, -o's replacement (ms, plain C)",
           "above /bin/true", Seconds(s[2].Best()), "/bin/true " + Seconds(s[0].Best()),
           {above_ms(s[2]), 0}, 0);
  PrintRow("floor: -o's replacement alone (ms, plain C)", "above /bin/true", Seconds(s[3].Best()),
           "/bin/true " + Seconds(s[0].Best()), {above_ms(s[3]), 0}, 0);
  RemoveScratchDir(dir);
  return ExitStatus();
}
