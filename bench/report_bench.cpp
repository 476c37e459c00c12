// The whole batch road (parse, work file, report) over a large source, set beside a plain
// line-by-line read of the same file in the same run. Goal: within 3 times the plain read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/private_dir.h"
#include "report/batch_report.h"

namespace {

constexpr size_t SourceBytes = 50u * 1024 * 1024;
constexpr int Controls = 2000;
constexpr int Runs = 3;
constexpr double Goal = 3.0;

void WriteSource(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  size_t written = 0;
  char line[160];
  for (int proc = 1; written < SourceBytes; ++proc) {
    std::string block;
    std::snprintf(line, sizeof line, "Proc%06d PROCEDURE(LONG Id, *STRING Name)\r\n", proc);
    block += line;
    block += "Total        LONG\r\n  CODE\r\n  ! add up what the file holds\r\n";
    for (int i = 0; i < 12; ++i) {
      std::snprintf(line, sizeof line,
                    "  IF Rec:Value%02d > %d THEN Total += Rec:Value%02d; Name = 'Step %d'.\r\n", i,
                    i * 7, i, i);
      block += line;
    }
    block += "  RETURN\r\n\r\n";
    out << block;
    written += block.size();
  }
  out << "Main PROCEDURE\r\nScr SCREEN WINDOW(25,80),AT(1,1),PRE(SCR)\r\n";
  for (int k = 0; k < Controls; ++k) {
    const int row = k / 8 + 1, col = (k % 8) * 10 + 1;
    if (k % 2 == 0) {
      std::snprintf(line, sizeof line, "       ROW(%d,%d) STRING('Label%d')\r\n", row, col, k);
    } else {
      std::snprintf(line, sizeof line, "       ROW(%d,%d) ENTRY(@s8),USE(FLD:Field%04d)%s\r\n", row,
                    col, k, k % 3 == 0 ? ",SKIP" : "");
    }
    out << line;
  }
  out << "     .\r\n";
}

template <typename Work>
double BestSeconds(Work work) {
  double best = 1e30;
  for (int i = 0; i < Runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  const std::string dir =
      lymvex::platform::MakePrivateDir("lymvex-report-bench", 200, {"BIG.CLA", "BIG.RPT"});
  if (dir.empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  const std::string source = dir + "/BIG.CLA", report = dir + "/BIG.RPT";
  WriteSource(source);

  size_t lines = 0;
  const double plain = BestSeconds([&] {
    std::ifstream in(source, std::ios::binary);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) ++lines;
  });

  int status = 0;
  const double road = BestSeconds([&] {
    lymvex::BatchReportRequest request;
    request.Source = source;
    request.Report = report;
    request.HasReport = true;
    status = lymvex::RunBatchReport(request);
  });
  const auto source_size = std::filesystem::file_size(source);
  const auto report_size = std::filesystem::exists(report) ? std::filesystem::file_size(report) : 0;
  lymvex::platform::RemovePrivateDir(dir);

  const double ratio = road / plain;
  std::printf("source: %.1f MB, %zu lines, %d controls; report: %ju bytes\n",
              source_size / 1048576.0, lines, Controls, static_cast<uintmax_t>(report_size));
  std::printf("plain line-by-line read: %.3f s\n", plain);
  std::printf("lymvex-report road:      %.3f s\n", road);
  std::printf("ratio: %.2f (goal: at most %.1f) %s\n", ratio, Goal, ratio <= Goal ? "ok" : "SLOW");
  return status == 0 && ratio <= Goal ? 0 : 1;
}
