// Whole-process start of lymvex to its complete first frame (the last byte before the terminal
// goes quiet), beside a trivial curses program started, timed and ended the same way, in turn in
// the same run. Goal: at most 1.2 times the trivial program.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pty_probe.h"

namespace {

using namespace lymvex::bench;

constexpr int Runs = 21;
constexpr double Quiet = 0.25;
constexpr double Goal = 1.2;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--trivial") == 0) return RunTrivialCursesProgram();

  const std::string lymvex = argc > 1 ? argv[1] : BuildDir() + "/lymvex";
  if (!std::filesystem::exists(lymvex)) {
    std::printf("startup: SKIPPED, %s is not built (run make first)\n", lymvex.c_str());
    return 0;
  }
  // lymvex keeps its work file in the current directory: run it in a scratch one.
  const std::string scratch = MakeScratchDir("lymvex-startup-bench");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  Samples trivial, program;
  for (int i = 0; i <= Runs; ++i) {
    const ProbeResult t =
        ProbeTerminalProgram({ExecutablePath(), "--trivial"}, {{"Trivial 1.0", "q"}}, Quiet, 10);
    const ProbeResult p = ProbeTerminalProgram({lymvex}, {{"Lymvex 1.0", "\x1b"}}, Quiet, 10);
    if (!t.ok || !p.ok) {
      Fail("could not run " + (t.ok ? lymvex : std::string("the trivial program")));
      break;
    }
    if (i == 0) continue;  // the warm-up
    trivial.Add(t.seconds_to_quiet[0]);
    program.Add(p.seconds_to_quiet[0]);
  }
  std::filesystem::current_path(previous);
  RemoveScratchDir(scratch);
  if (ExitStatus() != 0) return ExitStatus();
  PrintRow("start-up to the complete first frame", "the main dialog, 80x25 pseudo-terminal",
           Seconds(program.Best()),
           "trivial curses program " + Seconds(trivial.Best()) + " (best of " +
               std::to_string(Runs) + ")",
           RatioOf(program, trivial), Goal);
  return ExitStatus();
}
