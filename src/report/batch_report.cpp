#include "report/batch_report.h"

#include <cstdio>

#include "parser/id_chars.h"
#include "parser/parse_driver.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/file_identity.h"
#include "platform/files/private_dir.h"
#include "platform/files/temp_report_file.h"
#include "platform/files/text_file.h"
#include "report/print_report.h"
#include "report/report_variables.h"
#include "text/spinner.h"

namespace lymvex {

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int StandardOutput = 1;
constexpr std::string_view Program = "lymvex-report";
constexpr std::string_view WorkFileLeaf = "/workfile";

// Prints "lymvex-report: WHAT NAME: Error CODE: TEXT" for the current error code.
void TellError(std::string_view what, std::string_view name) {
  std::string text = platform::ErrorText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::fprintf(stderr, "%.*s: %.*s %.*s: Error %d: %s\n", static_cast<int>(Program.size()),
               Program.data(), static_cast<int>(what.size()), what.data(),
               static_cast<int>(name.size()), name.data(), platform::ErrorCode(), text.c_str());
}

// The Id counters as the main dialog starts them; a ticked box then sets "x" at Ok.
void StartBatchIdCounters(bool same_id) {
  StartIdCounters();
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
  if (platform::ErrorCode() == platform::LYMVEX_NOFILE) {
    ScreenFieldFile.Create();
    if (platform::ErrorCode() == platform::LYMVEX_OK) ScreenFieldFile.Open(ReadWriteDenyWrite);
  }
  if (platform::ErrorCode() == platform::LYMVEX_OK) ScreenFieldFile.Stream();
  if (platform::ErrorCode() == platform::LYMVEX_OK) ScreenFieldFile.Empty();
  if (platform::ErrorCode() != platform::LYMVEX_OK) {
    TellError("cannot use the work file", ScreenFieldFile.Name());
    return false;
  }
  return true;
}

// Deletes what a failed report left in a regular file, so nothing partial passes as complete.
void DiscardReportFile(const std::string& path) {
  if (platform::IsRegularFile(path)) platform::DeleteFile(path);
}

}  // namespace

int RunBatchReport(const BatchReportRequest& options) {
  ResetProgramGlobals();
  platform::ResetErrorState();
  ResetReportVariables();
  ResetSpinner();
  StartBatchIdCounters(options.SameId);

  if (options.Source.size() > static_cast<size_t>(InputFileName.Width())) {
    platform::SetError(platform::LYMVEX_BADNAME, options.Source);
    TellError("cannot open", options.Source);
    return ExitFailed;
  }
  if (options.Report.size() > static_cast<size_t>(ReportDevice.Width())) {
    platform::SetError(platform::LYMVEX_BADNAME, options.Report);
    TellError("cannot write", options.Report);
    return ExitFailed;
  }
  if (options.HasReport && platform::SameFile(options.Source, options.Report)) {
    std::fprintf(stderr, "%.*s: the report %s would overwrite its own source file\n",
                 static_cast<int>(Program.size()), Program.data(), options.Report.c_str());
    return ExitFailed;
  }
  InputFileName = options.Source;
  // The batch command only reads the source, so a read-only file documents as well.
  SourceFile.Open(InputFileName.Clipped(), platform::ReadOnlyDenyNone);
  if (platform::ErrorCode() != platform::LYMVEX_OK) {
    TellError("cannot open", options.Source);
    return ExitFailed;
  }

  const std::string folder = platform::MakePrivateDir(
      "lymvex-report", static_cast<size_t>(WorkFileName.Width()) - WorkFileLeaf.size(),
      {"workfile", "workfile-journal", "workfile-wal", "workfile-shm"});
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
    if (options.HasReport) {
      ReportDevice = options.Report;
    } else {
      run.Descriptor = StandardOutput;
      run.DescriptorName = "standard output";
    }
    const std::string_view shown =
        options.HasReport ? std::string_view(options.Report) : std::string_view("standard output");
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
        // The path really written: a port name leads to its device, not to a file of its name.
        if (options.HasReport) DiscardReportFile(ReportPath());
        result = ExitFailed;
        break;
    }
  }
  ScreenFieldFile.Close();
  ScreenFieldFile.Remove();
  platform::RemovePrivateDir(folder);
  return result;
}

}  // namespace lymvex
