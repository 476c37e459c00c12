// The Windows road beside the DOS road: lymvex-report --windows, a fresh process, over a 100 MB
// source of generated procedures with a WINDOW of 2,000 controls at its end, and lymvex-report
// over the same procedures with a SCREEN of 2,000 controls at their end, in the same rounds.
// Goal: the Windows road at most 1.2 times the DOS road.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_support.h"

namespace {

using namespace lymvex::bench;

constexpr int Controls = 2000;
constexpr double Goal = 1.2;
constexpr size_t Megabytes100 = size_t{100} << 20;

// The DOS source's procedures, then a window of the dialect's generated form in the SCREEN's
// place, its controls laid out as the SCREEN's are. The copy is made on disk, so that no program
// timed inherits a large memory from this one.
void WriteWindowsSource(const std::string& dos_source, const std::string& path) {
  std::filesystem::copy_file(dos_source, path, std::filesystem::copy_options::overwrite_existing);
  const uintmax_t size = std::filesystem::file_size(path);
  const uintmax_t tail_from = size > (1u << 20) ? size - (1u << 20) : 0;
  std::string tail;
  {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(tail_from));
    tail.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::resize_file(path, tail_from + tail.rfind("Main PROCEDURE\r\n"));
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << "Main                 PROCEDURE\r\n"
         "Win                  WINDOW('Main'),AT(,,320,"
      << (Controls / 8 + 1) * 8 << "),FONT('MS Sans Serif',8,,FONT:regular),IMM,SYSTEM,GRAY\r\n";
  char line[160];
  for (int k = 0; k < Controls; ++k) {
    const int y = (k / 8) * 8, x = (k % 8) * 40;
    if (k % 2 == 0) {
      std::snprintf(line, sizeof line, "                       PROMPT('Label%d'),AT(%d,%d)\r\n", k,
                    x, y);
    } else {
      std::snprintf(line, sizeof line,
                    "                       ENTRY(@s8),AT(%d,%d,32,8),USE(FLD:Field%04d)%s\r\n", x,
                    y, k, k % 3 == 0 ? ",READONLY" : "");
    }
    out << line;
  }
  out << "                     END\r\n";
}

}  // namespace

int main() {
  const std::string dir = MakeScratchDir("lymvex-windows-bench");
  const std::string dos = dir + "/BIG.CLA";
  const std::string win = dir + "/BIG.CLW";
  WriteSource(dos, Megabytes100, Controls);
  WriteWindowsSource(dos, win);
  const std::string build = BuildDir();
  std::vector<Samples> s;
  RunRounds({{build + "/lymvex-report", dos, "-o", dir + "/DOS.RPT"},
             {build + "/lymvex-report", "--windows", win, "-o", dir + "/WIN.RPT"}},
            3, s);
  if (s[0].failed) Fail("lymvex-report did not end well");
  if (s[1].failed) Fail("lymvex-report --windows did not end well");
  const std::string input =
      Megabytes(std::filesystem::file_size(win)) + ", " + std::to_string(Controls) + " controls";
  PrintRow("lymvex-report --windows", input,
           Seconds(s[1].Best()) + ", " + Megabytes(s[1].peak_bytes) + " peak",
           "the DOS road " + Seconds(s[0].Best()) + " on " +
               Megabytes(std::filesystem::file_size(dos)) + " (best of 3)",
           RatioOf(s[1], s[0]), Goal);
  RemoveScratchDir(dir);
  return ExitStatus();
}
