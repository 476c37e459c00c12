// The whole batch road: lymvex-report, a fresh process, over two shapes of source, each ending
// in a SCREEN of 2,000 controls: procedures of long statements (at 10 MB and at 500 MB, so that
// growth shows) and 100 MB of short lines as generated application code has them. Beside it, each
// a fresh process over the same file in the same rounds: the bare line pass (64 KiB reads and
// memchr), `wc -l`, and the program's own line reader alone. Goals: the road at most 1.5 times
// the bare line pass on 500 MB and at most 2 times on the short lines; the line reader at most
// 1.15 times on both; --lenient, --all-screens and --windows each at most 1.1 times the default
// reading's on the same source, --lenient with the same report (the sources are in the
// capitals-only form the lenient reading leaves as is).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"

namespace {

using namespace lymvex::bench;

constexpr int Controls = 2000;
constexpr double OptionGoal = 1.1;

// The goals of one source's rows; 0 prints a figure without judging it.
struct Goals {
  double reader = 0, road = 0, options = 0;
};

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
  while (file.Next()) ++lines;
  std::printf("%zu\n", lines);
  return lymvex::platform::ErrorCode() == lymvex::platform::EndOfFileCode ? 0 : 1;
}

size_t LineCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> block(1 << 20);
  size_t lines = 0;
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    lines += static_cast<size_t>(std::count(block.data(), block.data() + in.gcount(), '\n'));
  }
  return lines;
}

struct Road {
  double best = 0;
  size_t bytes = 0;
};

// Times every contender over the source at path (removed afterwards) and prints its rows.
Road Measure(const std::string& dir, const std::string& source, const std::string& shape,
             int rounds, const Goals& goals) {
  const std::string report = dir + "/BIG.RPT";
  const std::string lenient_report = dir + "/LENIENT.RPT";
  const size_t bytes = std::filesystem::file_size(source);
  const size_t lines = LineCount(source);
  const std::string build = BuildDir();
  const std::string program = build + "/lymvex-report";
  std::vector<Samples> s;
  RunRounds({{build + "/bench/line_pass", source},
             {"/usr/bin/wc", "-l", source},
             {ExecutablePath(), "--read", source},
             {program, source, "-o", report},
             {program, "--lenient", source, "-o", lenient_report},
             {program, "--all-screens", source, "-o", dir + "/ALL.RPT"},
             {program, "--windows", source, "-o", dir + "/WINDOWS.RPT"}},
            rounds, s);
  std::filesystem::remove(source);
  const char* names[] = {"bare line pass",          "wc -l",
                         "own line reader",         "lymvex-report",
                         "lymvex-report --lenient", "lymvex-report --all-screens",
                         "lymvex-report --windows"};
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].failed) Fail(std::string(names[i]) + " did not end well");
  }
  char line_shape[64];
  std::snprintf(line_shape, sizeof line_shape, "%.2f M lines of %.0f bytes", lines / 1e6,
                lines == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(lines));
  const std::string input = Megabytes(bytes) + " " + shape + ", " + line_shape + ", " +
                            std::to_string(Controls) + " controls";
  const std::string limits = "bare line pass " + Seconds(s[0].Best()) + ", wc -l " +
                             Seconds(s[1].Best()) + " (best of " + std::to_string(rounds) + ")";
  PrintRow("own line reader (TextFile)", input, Seconds(s[2].Best()), limits, RatioOf(s[2], s[0]),
           goals.reader);
  PrintRow("lymvex-report, the whole road", input,
           Seconds(s[3].Best()) + ", " + Megabytes(s[3].peak_bytes) + " peak", limits,
           RatioOf(s[3], s[0]), goals.road);
  const std::string default_road = "the default reading " + Seconds(s[3].Best());
  for (size_t i = 4; i < s.size(); ++i) {
    PrintRow(names[i], input, Seconds(s[i].Best()), default_road, RatioOf(s[i], s[3]),
             goals.options);
  }
  if (FileText(report) != FileText(lenient_report)) Fail("--lenient wrote another report");
  return {s[3].Best(), bytes};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadAllLines(argv[2]);
  // The benchmark's sources kept for a profile: --write long|short MEGABYTES PATH.
  if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
    const size_t bytes = std::stoul(argv[3]) << 20;
    if (std::strcmp(argv[2], "short") == 0) {
      WriteShortLineSource(argv[4], bytes, Controls);
    } else {
      WriteSource(argv[4], bytes, Controls);
    }
    return 0;
  }
  const std::string dir = MakeScratchDir("lymvex-report-bench");
  const std::string source = dir + "/BIG.CLA";
  // The rounds are many for a run of a second or less: on a shared host the best of few is
  // often a busy moment's for one contender and a quiet one's for the next.
  WriteSource(source, 10u << 20, Controls);
  const Road small = Measure(dir, source, "of procedures", 11, {});
  WriteSource(source, 500u << 20, Controls);
  const Road large = Measure(dir, source, "of procedures", 11, {1.15, 1.5, OptionGoal});
  WriteShortLineSource(source, 100u << 20, Controls);
  Measure(dir, source, "of short lines", 15, {1.15, 2.0, OptionGoal});
  RemoveScratchDir(dir);
  const double per_mb_small = small.best / small.bytes * (1 << 20);
  const double per_mb_large = large.best / large.bytes * (1 << 20);
  std::printf("growth: %.2f ms a MB at 10 MB, %.2f ms a MB at 500 MB (%s)\n", per_mb_small * 1e3,
              per_mb_large * 1e3, per_mb_large <= 1.25 * per_mb_small ? "linear" : "NOT linear");
  if (per_mb_large > 1.25 * per_mb_small) Fail("the road grows faster than the file");
  return ExitStatus();
}
