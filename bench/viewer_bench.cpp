// The viewer's load of a 100 MB text file of over a million lines, beside a plain line-by-line
// read of the same file in the same run, each the best of a few runs. Goals: the load within 3
// times the plain read, and its peak memory at most twice the file's size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "parser/program_globals.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/keys.h"
#include "report/report_viewer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lymvex::platform::TextFile;

constexpr size_t TargetBytes = 100u << 20;
constexpr int Runs = 3;

// Report-like lines of 0 to 190 characters, CR LF ended.
void WriteFile(const std::string& path, size_t& lines) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(42);
  std::string chunk;
  size_t written = 0;
  lines = 0;
  while (written < TargetBytes) {
    size_t length = random() % 191;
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

// Peak resident memory of the process so far, in bytes.
size_t PeakMemory() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      size_t kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}
size_t CurrentMemory() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      size_t kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The viewer itself, on the headless display: Enter closes the large-file message, the load polls
// keys after every line, and the wait for the user after the load ends the run. True when the
// load went to the end of the file.
bool ViewWholeFile(const std::string& path) {
  lymvex::platform::UseHeadless();
  lymvex::ChosenName = path;
  lymvex::platform::ScriptKeys({lymvex::platform::KeyEnter});
  try {
    lymvex::ViewReportFile();
  } catch (const lymvex::platform::ScriptExhausted& waiting) {
    return std::string(waiting.what()).find("Viewing: ") != std::string::npos;
  }
  return false;
}

}  // namespace

int main() {
  const std::string path = (fs::temp_directory_path() / "lymvex-viewer-bench.txt").string();
  size_t lines = 0;
  WriteFile(path, lines);
  const double size = static_cast<double>(fs::file_size(path));
  lymvex::ResetProgramGlobals();
  lymvex::ResetViewer();

  // The limit: the same file read line by line, doing nothing with the lines.
  double plain = 1e30;
  for (int run = 0; run < Runs; ++run) {
    const auto start = Clock::now();
    TextFile file;
    file.Open(path, lymvex::platform::ReadOnlyDenyNone);
    size_t count = 0;
    for (;;) {
      file.Next();
      if (lymvex::platform::ErrorCode() != lymvex::platform::LYMVEX_OK) break;
      ++count;
    }
    if (count != lines) std::printf("plain read: %zu lines, expected %zu\n", count, lines);
    plain = std::min(plain, Seconds(start));
  }

  // The viewer's load, with its loading bar, its list and its key poll after every line. The
  // first run also meets memory the system has not handed out lately, which on a virtual
  // machine can cost more than the load itself; it is shown apart.
  const size_t before = CurrentMemory();
  double first = 0, viewer = 1e30;
  bool whole = true;
  for (int run = 0; run < Runs; ++run) {
    const auto start = Clock::now();
    whole = ViewWholeFile(path) && whole;
    const double took = Seconds(start);
    if (run == 0) first = took;
    viewer = std::min(viewer, took);
  }
  const double peak = static_cast<double>(PeakMemory() - before);
  fs::remove(path);

  std::printf("file: %.1f MB, %zu lines%s\n", size / 1048576, lines,
              whole ? "" : " (the viewer did NOT load them all)");
  std::printf("plain line-by-line read: %.3f s  (best of %d)\n", plain, Runs);
  std::printf("viewer load:             %.3f s  (best of %d; %.2f times; goal within 3)  %s\n",
              viewer, Runs, viewer / plain, whole && viewer <= 3 * plain ? "ok" : "MISSED");
  std::printf("  first load:            %.3f s  (%.2f times; memory not touched before)\n", first,
              first / plain);
  std::printf("viewer peak memory:      %.1f MB  (%.2f times the file; goal at most 2)  %s\n",
              peak / 1048576, peak / size, peak <= 2 * size ? "ok" : "MISSED");
  return 0;
}
