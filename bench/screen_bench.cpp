// A SCREEN of 100,000 controls and nothing else, through lymvex-report in a fresh process: the
// cost of the work file, a control at a time, while the parser paints the rows and stores the
// fields and the report reads them back in key order. Beside it: the same road as it was timed
// before the work file kept its row images in memory (Before, on the machine of the README's
// table), and the bare line pass over the same file. Goal: at most half of Before.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_support.h"

namespace {

using namespace lymvex::bench;

constexpr int Controls = 100000;
constexpr int Runs = 5;
constexpr double BeforeMicroseconds = 4.85;  // a control, measured with the earlier work file
constexpr double Goal = 0.5;

}  // namespace

int main(int argc, char** argv) {
  // The benchmark's source kept for a profile: --write PATH.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    WriteSource(argv[2], 0, Controls);
    return 0;
  }
  const std::string dir = MakeScratchDir("lymvex-screen-bench");
  const std::string source = dir + "/SCREEN.CLA", report = dir + "/SCREEN.RPT";
  WriteSource(source, 0, Controls);
  const std::string build = BuildDir();
  std::vector<Samples> s;
  RunRounds(
      {{build + "/bench/line_pass", source}, {build + "/lymvex-report", source, "-o", report}},
      Runs, s);
  const size_t report_bytes = std::filesystem::file_size(report);
  RemoveScratchDir(dir);
  if (s[0].failed || s[1].failed) Fail("lymvex-report or the line pass did not end well");

  char figure[96], limits[160];
  const double per_control = s[1].Best() / Controls * 1e6;
  std::snprintf(figure, sizeof figure, "%s, %.2f us a control", Seconds(s[1].Best()).c_str(),
                per_control);
  std::snprintf(limits, sizeof limits, "before: %.2f us a control; bare line pass %s (best of %d)",
                BeforeMicroseconds, Seconds(s[0].Best()).c_str(), Runs);
  Samples before;
  for (size_t i = 0; i < s[1].seconds.size(); ++i) before.Add(BeforeMicroseconds * Controls / 1e6);
  PrintRow("a SCREEN of 100,000 controls, lymvex-report",
           std::to_string(report_bytes / 1024) + " KB report", figure, limits,
           RatioOf(s[1], before), BeforeMicroseconds > 0 ? Goal : 0);
  return ExitStatus();
}
