// lymvex-report: the batch command. Writes the report of one Clarion source file to a file or to
// standard output, exactly as the interactive program writes it to a file destination, for users
// who document many files from a script.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "parser/parse_driver.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "platform/private_dir.h"
#include "platform/text_file.h"
#include "report/print_report.h"
#include "report/report_variables.h"
#include "text/spinner.h"

namespace {

using namespace lymvex;

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int StandardOutput = 1;
constexpr std::string_view Program = "lymvex-report";
constexpr std::string_view WorkFileLeaf = "/workfile";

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

struct Options {
  bool same_id = false;
  std::string source;
  std::string report;  // empty: standard output
  bool has_report = false;
};

// Prints "lymvex-report: WHAT NAME: Error CODE: TEXT" for the current error code.
void TellError(std::string_view what, std::string_view name) {
  std::string text = platform::ErrorText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::fprintf(stderr, "%.*s: %.*s %.*s: Error %d: %s\n", static_cast<int>(Program.size()),
               Program.data(), static_cast<int>(what.size()), what.data(),
               static_cast<int>(name.size()), name.data(), platform::ErrorCode(), text.c_str());
}

int UsageError(std::string_view problem) {
  std::fprintf(stderr, "%.*s: %.*s\n%s", static_cast<int>(Program.size()), Program.data(),
               static_cast<int>(problem.size()), problem.data(), Usage);
  return ExitUsage;
}

// 0 when the options are complete; otherwise the exit code to end with.
int ParseArguments(int argc, char** argv, Options& options, bool& done) {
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
      options.same_id = true;
    } else if (!options_ended && arg == "-o") {
      if (i + 1 >= argc) return UsageError("-o needs a REPORT file name");
      if (options.has_report) return UsageError("only one -o REPORT can be given");
      options.report = argv[++i];
      options.has_report = true;
      if (options.report.empty()) return UsageError("the REPORT name is empty");
    } else if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + std::string(arg));
    } else {
      if (has_source) return UsageError("only one SOURCE file can be documented at a time");
      options.source = arg;
      has_source = true;
    }
  }
  if (!has_source || options.source.empty()) return UsageError("no SOURCE file given");
  return ExitDone;
}

// The Id counters as the main dialog starts them; a ticked box then sets "x" at Ok.
void StartIdCounters(bool same_id) {
  AlphaIdCounter = "a";
  AlphaIdAscending = 1;
  NumericIdCounter = "9";
  NumericIdAscending = 0;
  if (same_id) {
    SameIdOption = 1;
    SameIdNumeric = 1;
    AlphaIdCounter = "x";
  }
}

// Opens the work file in the private folder as the interactive program opens its own: created
// when missing, then streamed.
bool OpenWorkFile(const std::string& folder) {
  WorkFileName = folder + std::string(WorkFileLeaf);
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  if (platform::ErrorCode() == 2) {
    ScreenFieldFile.Create();
    if (platform::ErrorCode() == 0) ScreenFieldFile.Open(ReadWriteDenyWrite);
  }
  if (platform::ErrorCode() == 0) ScreenFieldFile.Stream();
  if (platform::ErrorCode() == 0) ScreenFieldFile.Empty();
  if (platform::ErrorCode() != 0) {
    TellError("cannot use the work file", ScreenFieldFile.Name());
    return false;
  }
  return true;
}

// Deletes what a failed report left in a regular file, so nothing partial passes as complete.
void DiscardReportFile(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
}

int Run(const Options& options) {
  ResetProgramGlobals();
  platform::ResetErrorState();
  ResetReportVariables();
  ResetSpinner();
  StartIdCounters(options.same_id);

  if (options.source.size() > static_cast<size_t>(InputFileName.Width())) {
    platform::SetError(45, options.source);
    TellError("cannot open", options.source);
    return ExitFailed;
  }
  if (options.report.size() > static_cast<size_t>(ReportDevice.Width())) {
    platform::SetError(45, options.report);
    TellError("cannot write", options.report);
    return ExitFailed;
  }
  if (options.has_report && platform::SameFile(options.source, options.report)) {
    std::fprintf(stderr, "%.*s: the report %s would overwrite its own source file\n",
                 static_cast<int>(Program.size()), Program.data(), options.report.c_str());
    return ExitFailed;
  }
  InputFileName = options.source;
  // The batch command only reads the source, so a read-only file documents as well.
  SourceFile.Open(InputFileName.Clipped(), platform::ReadOnlyDenyNone);
  if (platform::ErrorCode() != 0) {
    TellError("cannot open", options.source);
    return ExitFailed;
  }

  const std::string folder = platform::MakePrivateDir(
      "lymvex-report", static_cast<size_t>(WorkFileName.Width()) - WorkFileLeaf.size());
  if (folder.empty()) {
    TellError("cannot make a work folder", platform::ErrorFile());
    SourceFile.Close();
    return ExitFailed;
  }
  int result = ExitDone;
  if (!OpenWorkFile(folder)) {
    SourceFile.Close();
    result = ExitFailed;
  } else {
    ParseSource();
    ReportRun run;
    run.OnOpenFailure = ReportOpenFailure::Fail;
    if (options.has_report) {
      ReportDevice = options.report;
    } else {
      run.Descriptor = StandardOutput;
      run.DescriptorName = "standard output";
    }
    const std::string_view shown = options.has_report ? options.report : "standard output";
    switch (PrintReport(run)) {
      case ReportEnd::Completed:
        break;
      case ReportEnd::OpenFailed:
        TellError("cannot write", shown);
        result = ExitFailed;
        break;
      case ReportEnd::Abandoned:
      case ReportEnd::WriteFailed:
        TellError("failed writing", shown);
        if (options.has_report) DiscardReportFile(options.report);
        result = ExitFailed;
        break;
    }
  }
  ScreenFieldFile.Close();
  ScreenFieldFile.Remove();
  platform::RemovePrivateDir(folder);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool done = false;
  const int parsed = ParseArguments(argc, argv, options, done);
  if (parsed != ExitDone || done) return parsed;
  return Run(options);
}
