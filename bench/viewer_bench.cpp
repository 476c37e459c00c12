// The viewer's load of a 100 MB text file of over a million lines, beside a plain line-by-line
// read of the same file in the same run. Goals: the load within 3 times the plain read, and its
// peak memory at most twice the file's size.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/compact_lines.h"
#include "platform/entry_list.h"
#include "platform/file_error.h"
#include "platform/headless.h"
#include "platform/text_file.h"
#include "platform/window_system.h"
#include "report/viewer_loader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lymvex::platform::TextFile;

constexpr size_t TargetBytes = 100u << 20;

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

}  // namespace

int main() {
  const std::string path = (fs::temp_directory_path() / "lymvex-viewer-bench.txt").string();
  size_t lines = 0;
  WriteFile(path, lines);
  const double size = static_cast<double>(fs::file_size(path));
  lymvex::platform::UseHeadless();

  // The limit: the same file read line by line, doing nothing with the lines.
  auto start = Clock::now();
  {
    TextFile file;
    file.Open(path, lymvex::platform::ReadOnlyDenyNone);
    size_t count = 0;
    for (;;) {
      file.Next();
      if (lymvex::platform::ErrorCode() != 0) break;
      ++count;
    }
    if (count != lines) std::printf("plain read: %zu lines, expected %zu\n", count, lines);
  }
  const double plain = Seconds(start);

  // The viewer's load, with its key poll after every line.
  const size_t before = CurrentMemory();
  start = Clock::now();
  int loaded = 0;
  {
    TextFile file;
    file.Open(path, lymvex::platform::ReadOnlyDenyNone);
    lymvex::platform::EntryList list(255);
    lymvex::ViewerLoad load;
    load.StopRequested = [] { return lymvex::platform::KeyWaiting(); };
    lymvex::LoadViewerLines(file, list, load);
    loaded = list.Count();
  }
  const double viewer = Seconds(start);
  const double peak = static_cast<double>(PeakMemory() - before);

  // The same lines in the compact store, for comparison: what a list kept that way costs.
  const size_t before_compact = CurrentMemory();
  start = Clock::now();
  size_t compact_held = 0;
  {
    TextFile file;
    file.Open(path, lymvex::platform::ReadOnlyDenyNone);
    lymvex::platform::CompactLines store;
    for (;;) {
      file.Next();
      if (lymvex::platform::ErrorCode() != 0) break;
      store.Append(file.Record().substr(0, file.Length()));
      lymvex::platform::KeyWaiting();
    }
    compact_held = store.BytesHeld();
  }
  const double compact = Seconds(start);
  (void)before_compact;
  fs::remove(path);

  std::printf("file: %.1f MB, %zu lines (%d loaded)\n", size / 1048576, lines, loaded);
  std::printf("plain line-by-line read: %.3f s\n", plain);
  std::printf("viewer load:             %.3f s  (%.2f times; goal within 3)  %s\n", viewer,
              viewer / plain, viewer <= 3 * plain ? "ok" : "MISSED");
  std::printf("viewer peak memory:      %.1f MB  (%.2f times the file; goal at most 2)  %s\n",
              peak / 1048576, peak / size, peak <= 2 * size ? "ok" : "MISSED");
  std::printf(
      "compact store, same poll:  %.3f s  (%.2f times)  %.1f MB held (%.2f times the file)\n",
      compact, compact / plain, compact_held / 1048576.0, compact_held / size);
  return 0;
}
