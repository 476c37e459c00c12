// The parse of a large source (about 50 MB of procedures, then a SCREEN of 2,000 controls) beside
// a plain line-by-line read of the same file, in the same run, each the best of a few runs. Goal:
// the parse within 3 times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "parser/id_chars.h"
#include "parser/parse_driver.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "text/spinner.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t TargetBytes = 50u * 1024 * 1024;
constexpr int Controls = 2000;
constexpr int Runs = 3;

// Procedures of about TargetBytes (none when 0), then the SCREEN.
void WriteSource(const fs::path& path, size_t target_bytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(11);
  size_t written = 0;
  int procedure = 0;
  auto line = [&](const std::string& text) {
    out << text << "\r\n";
    written += text.size() + 2;
  };
  while (written < target_bytes) {
    line("Proc" + std::to_string(++procedure) + "         PROCEDURE(LONG Id, STRING Name)");
    line("Total              LONG");
    line("Buffer             STRING(80)");
    line("  ! keep the totals of the current customer");
    line("  CODE");
    for (int k = 0; k < 20; ++k) {
      line("    IF Cus:Balance > " + std::to_string(random() % 1000) +
           " THEN Total += Cus:Balance.");
      line("    Buffer = 'Customer ' & CLIP(Cus:Name) & ' owes ' & Total");
    }
    line("");
    line("  RETURN");
  }
  line("Edit               PROCEDURE(Rec)");
  line("Screen             SCREEN      WINDOW(25,80),PRE(SCR),HUE(15,1)");
  for (int k = 0; k < Controls; ++k) {
    const std::string at =
        "ROW(" + std::to_string(k % 200 + 1) + "," + std::to_string(k / 200 * 8 + 1) + ")";
    switch (k % 4) {
      case 0:
        line("                     " + at + " STRING('Field " + std::to_string(k) + ":')");
        break;
      case 1:
        line("                     " + at + " ENTRY(@S20),USE(Fld" + std::to_string(k) + ")");
        break;
      case 2:
        line("                     " + at + " ENTRY(@N9.2),USE(Amt" + std::to_string(k) + "),SKIP");
        break;
      default:
        line("                     " + at + " BUTTON(' &Ok" + std::to_string(k) + " ')");
        break;
    }
  }
  line("                   .");
}

double PlainRead(const fs::path& path, size_t& lines) {
  const auto start = Clock::now();
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t bytes = 0;
  lines = 0;
  while (std::getline(in, line)) {
    bytes += line.size();
    ++lines;
  }
  if (bytes == 0) std::puts("nothing read");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Parse(const fs::path& path, int32_t& records) {
  const auto start = Clock::now();
  lymvex::ScreenFieldFile.Create();
  lymvex::ScreenFieldFile.Open(lymvex::ReadWriteDenyWrite);
  lymvex::ScreenFieldFile.Stream();
  lymvex::ScreenFieldFile.Empty();
  lymvex::SourceFile.Open(path.string(), lymvex::platform::ReadWriteDenyNone);
  lymvex::ParseSource();
  records = lymvex::ScreenFieldFile.Count();
  lymvex::ScreenFieldFile.Close();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const fs::path previous = fs::current_path();
  const fs::path dir =
      fs::temp_directory_path() / ("lymvex-parse-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  fs::current_path(dir);
  const fs::path source = dir / "large.cla";
  WriteSource(source, TargetBytes);
  const fs::path screen_only = dir / "screen.cla";
  WriteSource(screen_only, 0);

  lymvex::ResetProgramGlobals();
  lymvex::platform::ResetErrorState();
  lymvex::ResetSpinner();
  lymvex::StartIdCounters();

  size_t lines = 0;
  int32_t records = 0;
  PlainRead(source, lines);  // warms the page cache for both
  // Each the best of a few runs, so that a moment's load on the machine does not decide.
  double plain = 1e30, parse = 1e30, screen = 1e30;
  int32_t screen_records = 0;
  for (int run = 0; run < Runs; ++run) {
    plain = std::min(plain, PlainRead(source, lines));
    parse = std::min(parse, Parse(source, records));
    screen = std::min(screen, Parse(screen_only, screen_records));
  }
  std::printf("source: %.1f MB, %zu lines; %d records\n",
              static_cast<double>(fs::file_size(source)) / (1024 * 1024), lines, records);
  std::printf("plain line-by-line read: %.3f s (best of %d)\n", plain, Runs);
  std::printf("parse:                   %.3f s (%.2f times the plain read; goal 3)\n", parse,
              parse / plain);
  std::printf("  of which the screen's %d controls alone (work file): %.3f s\n", Controls, screen);
  std::printf("  the rest of the file: %.2f times the plain read\n", (parse - screen) / plain);

  lymvex::ScreenFieldFile.Remove();
  fs::current_path(previous);
  fs::remove_all(dir);
  std::printf("%s\n", parse <= 3 * plain ? "goal met" : "goal missed");
  return 0;
}
