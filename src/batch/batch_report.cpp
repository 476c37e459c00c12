#include "batch/batch_report.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "parser/each_screen.h"
#include "parser/lenient_lines.h"
#include "parser/parse_driver.h"
#include "parser/run.h"
#include "platform/devices/ports.h"
#include "platform/files/file_identity.h"
#include "platform/files/memory_file.h"
#include "platform/files/temp_report_file.h"
#include "platform/files/text_file.h"
#include "platform/process/environment.h"
#include "report/print_report.h"
#include "report/report_layout.h"
#include "text/escape_controls.h"

namespace lymvex {

namespace {

constexpr int ExitDone = BatchDone;
constexpr int ExitFailed = BatchFailed;
constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;
constexpr std::string_view Program = "lymvex-report";
constexpr std::string_view StandardStream = "-";

// Prints "lymvex-report: " and the current error's line (ErrorLine).
void TellError(std::string_view name) {
  Tell(ErrorLine(name));
}

// The same for a failure met while documenting a source, as the file that failed keeps it, tied
// to the source: the source, then the file that failed when that is another (the work file).
void TellSourceError(std::string_view source, std::string_view failed,
                     const platform::FileError& error) {
  if (failed.empty() || failed == source) return Tell(ErrorLine(source, error));
  Tell(ErrorLine(std::string(source) + ": " + std::string(failed), error));
}
void TellSourceError(std::string_view source, const platform::FileError& error) {
  TellSourceError(source, error.File, error);
}

// The same for the report's destination: a port with the device it leads to, and the printer
// of last resort by what is missing when the print spooler is not installed.
void TellReportError(std::string_view report) {
  if (platform::SpoolerMissing(report, platform::ErrorErrno())) {
    Tell(std::string(report) +
         ": the print spooler is missing: lp, of the package cups-client, is not installed");
    return;
  }
  TellError(platform::DeviceShown(report));
}

// Opens the work file as a temporary database, then streamed: it keeps nothing, so it needs no
// name and no folder.
bool OpenWorkFile(KeyedWorkFile& work_file) {
  work_file.OpenTemporary();
  if (platform::ErrorCode() == platform::LYMVEX_OK) work_file.Stream();
  return platform::ErrorCode() == platform::LYMVEX_OK;
}

// Deletes what a failed report left in a regular file, so nothing partial passes as complete.
void DiscardReportFile(const std::string& path) {
  if (platform::IsRegularFile(path)) platform::DeleteFile(path);
}

bool IsStandardStream(const std::string& name) {
  return name == StandardStream;
}

// The source of the run the report would be written over, "" when none. Standard output may be
// the source too (">>source" or "1<>source"), or the file standard input reads ("- <b 1<>b"), as
// -o may name either. A report given a name in a folder takes the place of what stands there, so
// only a source standing at that very name is overwritten, a link to one is not.
std::string SourceUnderReport(const BatchReportRequest& options, bool to_standard_output) {
  const bool from_input = IsStandardStream(options.Source);
  if (to_standard_output) {
    const bool same = from_input ? platform::SameOpenFile(StandardInput, StandardOutput)
                                 : platform::IsFileOf(StandardOutput, options.Source);
    return same ? options.Source : "";
  }
  if (from_input) return platform::IsFileOf(StandardInput, options.Report) ? options.Source : "";
  if (options.Place.Links == platform::LinkAtName::Followed)
    return platform::SameFile(options.Source, options.Report) ? options.Source : "";
  const std::optional<platform::FileId> there = platform::IdAt(options.Report);
  if (!there) return "";
  if (there == platform::IdOf(options.Source)) return options.Source;
  if (!options.Place.Sources) return "";
  const auto found = options.Place.Sources->find(*there);
  return found == options.Place.Sources->end() ? "" : found->second;
}

// Parses the source and writes its report in the asked format. Parsed tells how the parse ended
// and Found whether there was a screen (see ParseAndWriteReport). Opened tells whether this
// source's report was opened, so that only it is deleted on failure: the output's last path may be
// an earlier source's complete report.
ReportEnd WriteReport(DocumentRun& run, const ReportRun& print, const BatchReportRequest& options,
                      bool& opened, ParseEnd& parsed, bool& found) {
  const ReportEnd end =
      ParseAndWriteReport(run, print, *options.Format, options.Source, parsed, &found);
  opened = parsed == ParseEnd::Done && end != ReportEnd::OpenFailed;
  return end;
}

}  // namespace

void Tell(std::string_view message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(Program.size()), Program.data(),
               EscapeControls(message).c_str());
}

BatchSession::BatchSession() {
  platform::ResetErrorState();
  ready_ = OpenWorkFile(work_file_);
}

BatchSession::~BatchSession() {
  work_file_.Close();
}

int BatchSession::Document(const BatchReportRequest& options) {
  // Every source is a run of its own over the session's work file.
  DocumentRun run(work_file_);
  try {
    return DocumentSource(run, options);
  } catch (const std::bad_alloc&) {
    // What the run made is let go of first, so that the telling has memory to work with.
    DiscardReport(run);
    run.SourceFile.Close();
    Tell(options.Source + ": Not enough memory");
    return ExitFailed;
  }
}

int BatchSession::DocumentSource(DocumentRun& run, const BatchReportRequest& options) {
  if (!ready_) {
    TellSourceError(options.Source, work_file_.Error());
    return ExitFailed;
  }
  StartDocumentRun(run, options.Options);
  const bool to_standard_output = !options.HasReport || IsStandardStream(options.Report);

  if (options.Source.size() > static_cast<size_t>(run.InputFileName.Width())) {
    platform::SetErrorFromErrno(ENAMETOOLONG, options.Source);
    TellError(options.Source);
    return ExitFailed;
  }
  if (!to_standard_output &&
      options.Report.size() > static_cast<size_t>(run.ReportDevice.Width())) {
    platform::SetErrorFromErrno(ENAMETOOLONG, options.Report);
    TellError(options.Report);
    return ExitFailed;
  }
  // What a closed descriptor stands for now is /dev/null: written to or read, it would pass for
  // a report made or an empty source.
  const char* closed = to_standard_output && options.Standard.OutputClosed ? "standard output"
                       : IsStandardStream(options.Source) && options.Standard.InputClosed
                           ? "standard input"
                           : nullptr;
  if (closed) {
    platform::SetErrorFromErrno(EBADF, closed);
    TellError(closed);
    return ExitFailed;
  }
  const std::string overwritten = SourceUnderReport(options, to_standard_output);
  if (!overwritten.empty()) {
    const std::string shown_report = to_standard_output ? "standard output" : options.Report;
    if (overwritten == options.Source) {
      Tell(std::string(shown_report) + ": the report would overwrite its own source file");
    } else {
      Tell(std::string(shown_report) + ": the report would overwrite the source file " +
           std::string(overwritten));
    }
    return ExitFailed;
  }
  // Standard input and any other stream (a FIFO, a pipe as /dev/stdin or <(...) name it) are read
  // whole into memory, which the lenient reading may read again; a file is read where it is.
  const std::string& path = options.Source;
  std::string streamed;
  bool stream = IsStandardStream(path);
  if (stream) {
    if (!platform::ReadStream(StandardInput, "standard input", streamed)) {
      TellError(platform::ErrorFile());
      return ExitFailed;
    }
  } else if (platform::IsStream(path)) {
    stream = true;
    if (!platform::ReadNamedStream(path, streamed)) {
      TellError(path);
      return ExitFailed;
    }
  }
  if (stream) {
    run.SourceFile.OpenMemory(streamed, path);
  } else {
    // The batch command only reads the source, so a read-only file documents as well.
    run.SourceFile.Open(path, platform::ReadOnlyDenyNone);
  }
  if (platform::ErrorCode() != platform::LYMVEX_OK) {
    TellError(options.Source);
    return ExitFailed;
  }
  run.InputFileName = options.Source;
  run.ScreenFieldFile.Empty();
  if (platform::ErrorCode() != platform::LYMVEX_OK) {
    TellSourceError(options.Source, run.ScreenFieldFile.Name(), run.ScreenFieldFile.Error());
    run.SourceFile.Close();
    return ExitFailed;
  }

  ReportRun print;
  print.OnOpenFailure = ReportOpenFailure::Fail;
  const bool terminal = to_standard_output && platform::IsTerminal(StandardOutput);
  const bool utf8_terminal = terminal && platform::LocaleIsUtf8();
  print.Form.Utf8 = options.Form.Utf8.value_or(utf8_terminal);
  print.Form.Ascii = !options.Form.Utf8 && terminal && !utf8_terminal;
  print.Form.CrLf = options.Form.CrLf.value_or(!terminal);
  // Filled pages would scroll the report off the screen; the printed form is asked for.
  print.Form.Pages = !terminal || options.Form.Pages;
  if (to_standard_output) {
    print.Descriptor = StandardOutput;
    print.DescriptorName = "standard output";
  } else {
    run.ReportDevice = options.Report;
    print.Place = options.Place;
  }
  const std::string_view shown =
      to_standard_output ? std::string_view("standard output") : std::string_view(options.Report);
  bool opened = false, found = false;
  ParseEnd parsed = ParseEnd::Done;
  const ReportEnd end = WriteReport(run, print, options, opened, parsed, found);
  if (options.Options.Lenient && run.SourceFile.FirstCutLine() > 0) {
    // Told whatever the end: what lay beyond is missing from the report.
    Tell(options.Source + ": line " + std::to_string(run.SourceFile.FirstCutLine()) +
         " is longer than " + std::to_string(LenientLineLimit) +
         " characters; the rest of it was not read");
  }
  if (parsed != ParseEnd::Done) {
    // Named in the error: the source that failed to read, or the work file that lost records.
    // A report begun for the screens before it is discarded.
    TellSourceError(options.Source, ParseFailure(run, parsed));
    return ExitFailed;
  }
  switch (end) {
    case ReportEnd::Completed:
      // A screen written by hand is passed over by the designer's form: the notice alone would
      // not tell the user why.
      if (!found && !options.Options.Lenient && !options.Options.Windows &&
          LenientReadingFindsScreen(run.ScreenFieldFile, path, stream ? &streamed : nullptr)) {
        Tell(options.Source +
             ": no SCREEN in the designer's form; --lenient reads hand-written ones");
        return BatchNoDesignerScreen;
      }
      return ExitDone;
    case ReportEnd::OpenFailed:
      TellReportError(shown);
      return ExitFailed;
    case ReportEnd::Abandoned:
    case ReportEnd::WriteFailed:
    case ReportEnd::WorkFileFailed:
      if (end == ReportEnd::WorkFileFailed) {
        TellSourceError(options.Source, run.ScreenFieldFile.Error());
      } else {
        TellReportError(shown);
      }
      // The path really written: a port name leads to its device, not to a file of its name.
      if (!to_standard_output && opened) DiscardReportFile(ReportPath(run));
      return ExitFailed;
  }
  return ExitFailed;
}

int RunBatchReport(const BatchReportRequest& request) {
  BatchSession session;
  return session.Document(request) == BatchFailed ? ExitFailed : ExitDone;
}

}  // namespace lymvex
