// Whole-process start of lymvex to its first complete frame, beside a trivial curses program
// started and ended the same way in the same run. Goal: within 2 times the trivial program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_probe.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Timing {
  double to_frame, to_exit;
  bool ok;
};

Timing Measure(const std::vector<std::string>& argv, const std::string& marker,
               const std::string& keys, int runs) {
  std::vector<double> frames, exits;
  bool ok = true;
  for (int i = 0; i < runs; ++i) {
    auto r = lymvex::platform::ProbeTerminalProgram(argv, marker, keys, 10);
    if (!r.ok || r.exit_code != 0) {
      ok = false;
      break;
    }
    frames.push_back(r.seconds_to_text);
    exits.push_back(r.seconds_to_exit);
  }
  return {Median(frames), Median(exits), ok};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--trivial") == 0)
    return lymvex::platform::RunTrivialCursesProgram();

  std::string self = lymvex::platform::ExecutablePath();
  std::string dir = self.substr(0, self.rfind('/') + 1);
  std::string lymvex = argc > 1 ? argv[1] : dir + "../lymvex";
  if (!std::filesystem::exists(lymvex)) {
    std::printf("startup: SKIPPED, %s is not built (run make first)\n", lymvex.c_str());
    return 0;
  }
  // lymvex keeps its work file in the current directory: run it in a scratch one.
  auto scratch = std::filesystem::temp_directory_path() / "lymvex-startup-bench";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);

  constexpr int Runs = 21;
  Timing trivial = Measure({self, "--trivial"}, "Trivial 1.0", "q", Runs);
  Timing program = Measure({lymvex}, "Lymvex 1.0", "\x1b", Runs);
  std::filesystem::current_path(dir);
  std::filesystem::remove_all(scratch);
  if (!trivial.ok || !program.ok) {
    std::printf("startup: could not run %s\n", trivial.ok ? lymvex.c_str() : "the trivial program");
    return 1;
  }
  double ratio = program.to_frame / trivial.to_frame;
  std::printf("trivial curses program: %.2f ms to its frame, %.2f ms to its end\n",
              trivial.to_frame * 1e3, trivial.to_exit * 1e3);
  std::printf("lymvex:                 %.2f ms to its frame, %.2f ms to its end\n",
              program.to_frame * 1e3, program.to_exit * 1e3);
  std::printf("first frame: %.2f times the trivial program (goal: at most 2) %s\n", ratio,
              ratio <= 2 ? "ok" : "MISSED");
  return 0;
}
