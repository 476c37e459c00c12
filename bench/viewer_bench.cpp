// The viewer's load of a 100 MB text file of over a million lines in a fresh process, through the
// real terminal backend on a pseudo-terminal: the first screen of lines and the full load (the
// complete "Viewing:" frame), counted from the start of the process less the time the
// large-file message waited for its key. Beside it, in turn in the same run, the bare line pass
// over the same file in a fresh process, and as a row without a goal the floor of any viewer
// that holds the file's text: that pass keeping every line behind a length byte in fresh memory
// (line_keep.c, plain C). Goals: the full load at most 2 times the bare line pass, and the peak
// memory at most 1.05 times the file's size. Then the search of the loaded lines
// for a text that is nowhere in them (the longest search there is: every line, and the wrap round
// the file), in any case, beside a bare memmem pass over the file's bytes in memory: at most 2
// times that pass.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_support.h"
#include "dialogs/report_viewer.h"
#include "dialogs/viewer_navigation.h"
#include "parser/run.h"
#include "platform/files/file_error.h"
#include "platform/terminal/terminal.h"
#include "pty_probe.h"

namespace {

using namespace lymvex::bench;

constexpr size_t TargetBytes = 100u << 20;
constexpr int Runs = 5;
constexpr double Quiet = 0.25;
constexpr double TimeGoal = 2.0;
constexpr double MemoryGoal = 1.05;
constexpr double SearchGoal = 2.0;
// Nowhere in the file, in either case: its lines step through the characters by 7.
constexpr char Absent[] = "Lymvex";
constexpr char FirstLine[] = "The first line of the file";

// Report-like lines of 0 to 190 characters, CR LF ended.
void WriteFile(const std::string& path, size_t& lines) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(42);
  std::string chunk = std::string(FirstLine) + "\r\n";
  size_t written = chunk.size();
  lines = 1;
  while (written < TargetBytes) {
    const size_t length = random() % 191;
    std::string line(length, ' ');
    for (size_t i = 0; i < length; ++i) line[i] = static_cast<char>('!' + (i * 7 + lines) % 90);
    chunk += line;
    chunk += "\r\n";
    written += length + 2;
    ++lines;
    if (chunk.size() > (1u << 20)) {
      out << chunk;
      chunk.clear();
    }
  }
  out << chunk;
}

// The viewer alone, on the terminal, as the program shows a report file.
int View(const char* path) {
  lymvex::platform::ResetErrorState();
  std::string why;
  if (!lymvex::platform::UseTerminal(why)) return 1;
  lymvex::ViewReportFile(lymvex::FixedText(lymvex::FileNameWidth, path));
  lymvex::platform::RestoreTerminal();
  return 0;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The viewer's search over the file's lines as the viewer holds them, and memmem over its bytes.
void SearchRow(const std::string& path, const std::string& input) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lymvex::platform::EntryList lines(255);
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.Add(std::string_view(bytes).substr(at, end - at));
    at = end + 2;
  }
  Samples search, bare;
  for (int i = 0; i <= Runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    const void* found = memmem(bytes.data(), bytes.size(), Absent, sizeof Absent - 1);
    const double memmem_seconds = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    const int line = lymvex::FindMatch(lines, 1, Absent, true);
    const double search_seconds = SecondsSince(start);
    if (found != nullptr || line != 0) {
      Fail("the text searched for is in the file");
      return;
    }
    if (i == 0) continue;  // the warm-up
    bare.Add(memmem_seconds);
    search.Add(search_seconds);
  }
  PrintRow("viewer: search for a text that is nowhere, any case", input, Seconds(search.Best()),
           "bare memmem pass " + Seconds(bare.Best()) + " (best of " + std::to_string(Runs) + ")",
           RatioOf(search, bare), SearchGoal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--view") == 0) return View(argv[2]);
  // The benchmark's file kept for a profile of the viewer on it: --write PATH.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    size_t written_lines = 0;
    WriteFile(argv[2], written_lines);
    return 0;
  }
  const std::string dir = MakeScratchDir("lymvex-viewer-bench");
  const std::string path = dir + "/BIG.TXT";
  size_t lines = 0;
  WriteFile(path, lines);
  const size_t size = std::filesystem::file_size(path);

  Samples pass, keep, first, full;
  for (int i = 0; i <= Runs; ++i) {
    const ProcessRun bare = RunProcess({BuildDir() + "/bench/line_pass", path});
    const ProbeResult view = ProbeTerminalProgram(
        {ExecutablePath(), "--view", path},
        {{"This is a large file", "\r"}, {FirstLine, "", false}, {"Viewing: ", "\x1b"}}, Quiet, 60);
    const ProcessRun kept = RunProcess({BuildDir() + "/bench/line_keep", path});
    if (bare.exit_code != 0 || kept.exit_code != 0 || !view.ok) {
      Fail(view.ok ? "a bare line pass failed" : "the viewer did not load the file and end");
      break;
    }
    if (i == 0) continue;  // the warm-up
    const double waited = view.seconds_to_keys[0] - view.seconds_to_quiet[0];
    pass.Add(bare);
    keep.Add(kept);
    first.Add(view.seconds_to_text[1] - waited);
    full.Add(view.seconds_to_quiet[2] - waited);
    full.peak_bytes = std::max(full.peak_bytes, view.peak_bytes);
  }
  if (ExitStatus() != 0) {
    RemoveScratchDir(dir);
    return ExitStatus();
  }

  const std::string input = Megabytes(size) + ", " + std::to_string(lines) + " lines";

  const std::string limit =
      "bare line pass " + Seconds(pass.Best()) + " (best of " + std::to_string(Runs) + ")";
  PrintRow("viewer, fresh process: first screen", input, Seconds(first.Best()), limit,
           RatioOf(first, pass), 0);
  PrintRow("viewer, fresh process: full load", input, Seconds(full.Best()), limit,
           RatioOf(full, pass), TimeGoal);
  PrintRow("floor: the bare line pass keeping every line (plain C)", input, Seconds(keep.Best()),
           limit + ", peak memory " + Megabytes(keep.peak_bytes), RatioOf(keep, pass), 0);
  Samples memory, file_size;
  memory.Add(static_cast<double>(full.peak_bytes));
  file_size.Add(static_cast<double>(size));
  PrintRow("viewer, fresh process: peak memory", input, Megabytes(full.peak_bytes),
           "the file's size " + Megabytes(size), RatioOf(memory, file_size), MemoryGoal);
  SearchRow(path, input);
  RemoveScratchDir(dir);
  return ExitStatus();
}
