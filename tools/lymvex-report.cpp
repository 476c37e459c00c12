// lymvex-report: the batch command, for users who document many files from a script. Writes the
// report of one Clarion source file to a file or to standard output, exactly as the interactive
// program writes it to a file destination.
#include <cstdio>
#include <string>
#include <string_view>

#include "report/batch_report.h"

namespace {

using lymvex::BatchReportRequest;

constexpr int ExitDone = 0;
constexpr int ExitUsage = 2;
constexpr std::string_view Program = "lymvex-report";

constexpr char Usage[] =
    "Usage: lymvex-report [--same-id] SOURCE [-o REPORT]\n"
    "Writes the screen-layout report of the Clarion source file SOURCE to REPORT, or to\n"
    "standard output when no REPORT is given.\n"
    "\n"
    "  --same-id    the same Id character for all fields (\"x\" and \"9\"), no Id column\n"
    "  -o REPORT    the file (or device) to write the report to\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 done, 1 the source or the report could not be opened or written, 2 usage.\n";

int UsageError(std::string_view problem) {
  std::fprintf(stderr, "%.*s: %.*s\n%s", static_cast<int>(Program.size()), Program.data(),
               static_cast<int>(problem.size()), problem.data(), Usage);
  return ExitUsage;
}

// 0 when the options are complete; otherwise the exit code to end with.
int ParseArguments(int argc, char** argv, BatchReportRequest& options, bool& done) {
  bool has_source = false;
  bool options_ended = false;
  done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_ended && arg == "--help") {
      std::fputs(Usage, stdout);
      done = true;
      return ExitDone;
    }
    if (!options_ended && arg == "--version") {
      std::puts("lymvex-report 1.0");
      done = true;
      return ExitDone;
    }
    if (!options_ended && arg == "--same-id") {
      options.SameId = true;
    } else if (!options_ended && arg == "-o") {
      if (i + 1 >= argc) return UsageError("-o needs a REPORT file name");
      if (options.HasReport) return UsageError("only one -o REPORT can be given");
      options.Report = argv[++i];
      options.HasReport = true;
      if (options.Report.empty()) return UsageError("the REPORT name is empty");
    } else if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + std::string(arg));
    } else {
      if (has_source) return UsageError("only one SOURCE file can be documented at a time");
      options.Source = arg;
      has_source = true;
    }
  }
  if (!has_source || options.Source.empty()) return UsageError("no SOURCE file given");
  return ExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  BatchReportRequest request;
  bool done = false;
  const int parsed = ParseArguments(argc, argv, request, done);
  if (parsed != ExitDone || done) return parsed;
  return lymvex::RunBatchReport(request);
}
