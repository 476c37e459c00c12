// lymvex-report: the batch command, for users who document many files from a script. Writes the
// report of one Clarion source file to a file or to standard output, exactly as the interactive
// program writes it to a file destination, or the reports of many sources to a folder.
#include <cstdio>
#include <new>
#include <string>

#include "batch/batch_many.h"
#include "batch/batch_options.h"
#include "batch/batch_report.h"
#include "platform/process/file_size_limit.h"
#include "platform/process/program_end.h"
#include "platform/process/standard_descriptors.h"
#include "platform/process/worker_pool.h"
#include "text/escape_controls.h"
#include "text/version.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitUsage = 2;
constexpr int ExitFailed = 1;

int Run(int argc, char** argv, const lymvex::platform::StandardDescriptors& standard) {
  lymvex::BatchOptions options;
  std::string problem;
  if (!lymvex::ReadBatchOptions(argc, argv, options, problem)) {
    // The reason alone, so that it stays on the screen; the help is one option away.
    std::fprintf(stderr, "lymvex-report: %s\nTry 'lymvex-report --help' for more information.\n",
                 lymvex::EscapeControls(problem).c_str());
    return ExitUsage;
  }
  if (options.Help) {
    std::fputs(lymvex::BatchUsage, stdout);
    return ExitDone;
  }
  if (options.Version) {
    std::printf("lymvex-report %.*s\n", static_cast<int>(lymvex::Version.size()),
                lymvex::Version.data());
    return ExitDone;
  }
  // Before any file of the run exists, so that an ending signal removes each one it makes; a
  // reader of the report that goes away ends the run as they do.
  lymvex::platform::InstallSignalHandlers(true);
  lymvex::platform::FailWritesBeyondFileSizeLimit();
  lymvex::BatchReportRequest request;
  request.Options = options.Report;
  request.Form = options.Form;
  request.Format = options.Format;
  request.Standard = standard;
  if (options.HasDirectory) {
    lymvex::ManySources work;
    work.Sources = options.Sources;
    work.Directory = options.Directory;
    work.Jobs = options.Jobs > 0 ? options.Jobs : lymvex::platform::ProcessorCount();
    work.Common = request;
    return lymvex::RunManySources(work);
  }
  request.Source = options.Sources.front();
  request.Report = options.Output;
  request.HasReport = options.HasOutput;
  return lymvex::RunBatchReport(request);
}
}  // namespace

int main(int argc, char** argv) {
  // Before anything is opened, so that no file of the run becomes a standard descriptor.
  const lymvex::platform::StandardDescriptors standard =
      lymvex::platform::OpenClosedStandardDescriptors();
  try {
    return Run(argc, argv, standard);
  } catch (const std::bad_alloc&) {
    // Each source catches its own; this is for what comes before and after them. The work
    // folder went with the unwinding.
    std::fputs("lymvex-report: Not enough memory\n", stderr);
    return ExitFailed;
  }
}
