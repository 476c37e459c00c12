// The whole batch road: lymvex-report, a fresh process, over a source of procedures with a SCREEN
// of 2,000 controls at its end, at 10 MB and at 500 MB so that growth shows. Beside it, each a
// fresh process over the same file in the same rounds: the bare line pass (64 KiB reads and
// memchr), `wc -l`, and the program's own line reader alone. Goals: the road on 500 MB at most
// twice the bare line pass, and the road under --lenient at most 1.1 times the default reading's,
// with the same report (the source is in the capitals-only form the lenient reading leaves as is).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_support.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"

namespace {

using namespace lymvex::bench;

constexpr int Controls = 2000;
constexpr double Goal = 2.0;
constexpr double LenientGoal = 1.1;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program's own reader over the whole file, nothing done with the lines.
int ReadAllLines(const char* path) {
  lymvex::platform::TextFile file;
  file.Open(path, lymvex::platform::ReadOnlyDenyNone);
  if (lymvex::platform::ErrorCode() != lymvex::platform::LYMVEX_OK) return 1;
  size_t lines = 0;
  for (;;) {
    file.Next();
    if (lymvex::platform::ErrorCode() != lymvex::platform::LYMVEX_OK) break;
    ++lines;
  }
  std::printf("%zu\n", lines);
  return lymvex::platform::ErrorCode() == lymvex::platform::EndOfFileCode ? 0 : 1;
}

struct Road {
  double best = 0;
  size_t bytes = 0;
};

Road Measure(const std::string& dir, size_t megabytes, int rounds, double goal,
             double lenient_goal) {
  const std::string source = dir + "/BIG" + std::to_string(megabytes) + ".CLA";
  const std::string report = dir + "/BIG.RPT";
  const std::string lenient_report = dir + "/LENIENT.RPT";
  WriteSource(source, megabytes << 20, Controls);
  const size_t bytes = std::filesystem::file_size(source);
  const std::string build = BuildDir();
  std::vector<Samples> s;
  RunRounds({{build + "/bench/line_pass", source},
             {"/usr/bin/wc", "-l", source},
             {ExecutablePath(), "--read", source},
             {build + "/lymvex-report", source, "-o", report},
             {build + "/lymvex-report", "--lenient", source, "-o", lenient_report}},
            rounds, s);
  std::filesystem::remove(source);
  const char* names[] = {"bare line pass", "wc -l", "own line reader", "lymvex-report",
                         "lymvex-report --lenient"};
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].failed) Fail(std::string(names[i]) + " did not end well");
  }
  const std::string input = Megabytes(bytes) + ", " + std::to_string(Controls) + " controls";
  const std::string limits = "bare line pass " + Seconds(s[0].Best()) + ", wc -l " +
                             Seconds(s[1].Best()) + " (best of " + std::to_string(rounds) + ")";
  PrintRow("own line reader (TextFile)", input, Seconds(s[2].Best()), limits, RatioOf(s[2], s[0]),
           0);
  PrintRow("lymvex-report, the whole road", input,
           Seconds(s[3].Best()) + ", " + Megabytes(s[3].peak_bytes) + " peak", limits,
           RatioOf(s[3], s[0]), goal);
  PrintRow("lymvex-report --lenient", input, Seconds(s[4].Best()),
           "the default reading " + Seconds(s[3].Best()), RatioOf(s[4], s[3]), lenient_goal);
  if (FileText(report) != FileText(lenient_report)) Fail("--lenient wrote another report");
  return {s[3].Best(), bytes};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadAllLines(argv[2]);
  const std::string dir = MakeScratchDir("lymvex-report-bench");
  const Road small = Measure(dir, 10, 7, 0, 0);
  const Road large = Measure(dir, 500, 3, Goal, LenientGoal);
  RemoveScratchDir(dir);
  const double per_mb_small = small.best / small.bytes * (1 << 20);
  const double per_mb_large = large.best / large.bytes * (1 << 20);
  std::printf("growth: %.2f ms a MB at 10 MB, %.2f ms a MB at 500 MB (%s)\n", per_mb_small * 1e3,
              per_mb_large * 1e3, per_mb_large <= 1.25 * per_mb_small ? "linear" : "NOT linear");
  if (per_mb_large > 1.25 * per_mb_small) Fail("the road grows faster than the file");
  return ExitStatus();
}
