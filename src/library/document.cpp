// The library's calls: one source from memory, through the work file in memory, to a report read
// back from a memory file, or to its typed screens. The road is the batch command's own, so the
// bytes are its bytes.
#include <lymvex/lymvex.h>

#include <new>

#include "parser/each_screen.h"
#include "parser/parse_driver.h"
#include "parser/work_file.h"
#include "platform/codepage/cp437.h"
#include "platform/files/file_error.h"
#include "platform/files/memory_file.h"
#include "platform/files/text_file.h"
#include "report/document_run.h"
#include "report/document_source.h"
#include "report/report_formats.h"
#include "report/report_layout.h"
#include "report/typed_screen.h"
#include "text/escape_controls.h"

namespace lymvex {

namespace {

constexpr std::string_view ReportName = "the report";

// Every call is a run of its own with a work file of its own in memory, and the file operations'
// error state is each thread's: calls in several threads at once share nothing that changes.

const ReportFormat& FormatOf(Format format) {
  const ReportFormat* named = nullptr;
  if (format == Format::Json) named = ReportFormatNamed("json");
  if (format == Format::Html) named = ReportFormatNamed("html");
  return named ? *named : TextFormat();
}

// The run's work file opened empty in memory; false (the error state set) when it cannot be.
bool OpenWorkFile(KeyedWorkFile& work_file) {
  work_file.OpenInMemory();
  if (platform::ErrorCode() == platform::LYMVEX_OK) work_file.Stream();
  return platform::ErrorCode() == platform::LYMVEX_OK;
}

Result Failed(std::string error) {
  Result result;
  result.error = std::move(error);
  return result;
}

platform::SourceEncoding SourceEncodingOf(SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Cp437:
      break;
    case SourceEncoding::Cp850:
      return platform::SourceEncoding::Cp850;
    case SourceEncoding::Cp1252:
      return platform::SourceEncoding::Cp1252;
    case SourceEncoding::Utf8:
      return platform::SourceEncoding::Utf8;
  }
  return platform::SourceEncoding::Cp437;
}

// The options as the batch command hands its own to the run; Windows only where asked for, as
// the typed screens read SCREEN structures only.
ReportOptions ReportOptionsOf(const Options& options, bool windows) {
  return {.SameId = options.same_id,
          .Lenient = options.lenient,
          .AllScreens = options.all_screens,
          .Windows = windows && options.windows,
          .Encoding = SourceEncodingOf(options.source_encoding)};
}

// Starts the run on the bytes as the batch command starts one on a file: "" when the source is
// open and the work file empty, else the reason.
std::string StartRun(DocumentRun& run, std::string_view bytes, std::string_view name,
                     const ReportOptions& options) {
  StartDocumentRun(run, options);
  if (name.size() > static_cast<size_t>(run.InputFileName.Width())) {
    platform::SetErrorFromErrno(ENAMETOOLONG, name);
    return ErrorLine(name);
  }
  run.SourceFile.OpenMemory(bytes, name);
  run.InputFileName = name;
  if (!OpenWorkFile(run.ScreenFieldFile)) {
    // Named as the work file names itself in its failure: it has no name while it is not open.
    const platform::FileError& failure = run.ScreenFieldFile.Error();
    return ErrorLine(failure.File, failure);
  }
  return {};
}

Result DocumentOf(std::string_view bytes, std::string_view name, const Options& options) {
  // Everything the run opens goes with it, however it ends (an unfinished report discarded).
  KeyedWorkFile work_file;
  DocumentRun run(work_file);
  if (std::string why = StartRun(run, bytes, name, ReportOptionsOf(options, true)); !why.empty())
    return Failed(why);
  const platform::MemoryFile report;
  if (report.Descriptor() < 0) return Failed(ErrorLine(ReportName));

  ReportRun print;
  print.OnOpenFailure = ReportOpenFailure::Fail;
  // As lymvex-report writes to a file: whole pages, the characters and line ends asked for.
  print.Form.Utf8 = options.encoding == Encoding::Utf8;
  print.Form.CrLf = options.newline == Newline::CrLf;
  print.Form.Pages = true;
  print.Descriptor = report.Descriptor();
  print.DescriptorName = ReportName;
  ParseEnd parsed = ParseEnd::Done;
  const ReportEnd end = ParseAndWriteReport(run, print, FormatOf(options.format), name, parsed);
  if (parsed != ParseEnd::Done) {
    const platform::FileError failure = ParseFailure(run, parsed);
    return Failed(ErrorLine(failure.File, failure));
  }
  if (end == ReportEnd::WorkFileFailed) {
    const platform::FileError& failure = run.ScreenFieldFile.Error();
    return Failed(ErrorLine(failure.File, failure));
  }
  if (end != ReportEnd::Completed) return Failed(ErrorLine(ReportName));
  Result result;
  if (!report.ReadAll(result.report)) return Failed(ErrorLine(ReportName));
  result.ok = true;
  return result;
}

FieldKind KindOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Entry:
      return FieldKind::Entry;
    case ControlKind::Button:
      return FieldKind::Button;
    case ControlKind::Check:
      return FieldKind::Check;
    case ControlKind::Option:
      return FieldKind::Option;
    case ControlKind::Pause:
      return FieldKind::Pause;
    case ControlKind::Text:
      return FieldKind::Text;
    case ControlKind::Image:
      return FieldKind::Image;
    // The kinds of the Windows dialect's controls, which the library does not read.
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::List:
    case ControlKind::String:
    case ControlKind::Other:
      break;
  }
  return FieldKind::Other;
}

Screen ScreenOf(const TypedScreen& typed) {
  Screen screen;
  screen.procedure = platform::Cp437ToUtf8(typed.Header.Procedure);
  screen.row_offset = typed.Header.RowOffset;
  screen.column_offset = typed.Header.ColumnOffset;
  for (const ScreenRow& row : typed.Rows)
    screen.rows.push_back({.row = row.Row, .text = platform::Cp437ToUtf8(row.Text)});
  for (const ScreenField& field : typed.Fields) {
    screen.fields.push_back({.kind = KindOf(field.Kind),
                             .display = field.Section == FieldSection::Display,
                             .id = platform::Cp437ToUtf8(field.Id),
                             .use = platform::Cp437ToUtf8(field.Use),
                             .picture = platform::Cp437ToUtf8(field.Format),
                             .row = field.Row,
                             .column = field.Column,
                             .width = field.Width});
  }
  return screen;
}

Screens ReadScreensOf(std::string_view bytes, std::string_view name, const Options& options) {
  KeyedWorkFile work_file;
  DocumentRun run(work_file);
  Screens result;
  result.error = StartRun(run, bytes, name, ReportOptionsOf(options, false));
  if (!result.error.empty()) return result;
  bool lost = false;  // the work file failed to give a record back
  const ParseEnd parsed = ParseEachScreen(run, [&](int, bool found) {
    if (!found) return true;
    const std::optional<TypedScreen> typed = ReadTypedScreen(run);
    if (!typed) {
      lost = true;
      return false;
    }
    result.screens.push_back(ScreenOf(*typed));
    return true;
  });
  if (parsed != ParseEnd::Done || lost) {
    result.screens.clear();
    const platform::FileError failure =
        lost ? run.ScreenFieldFile.Error() : ParseFailure(run, parsed);
    result.error = ErrorLine(failure.File, failure);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace

Screens ReadScreens(std::string_view source_bytes, std::string_view file_name,
                    const Options& options) {
  try {
    return ReadScreensOf(source_bytes, file_name, options);
  } catch (const std::bad_alloc&) {
    Screens failed;
    failed.error = EscapeControls(file_name) + ": Not enough memory";
    return failed;
  }
}

Result Document(std::string_view source_bytes, std::string_view file_name, const Options& options) {
  try {
    return DocumentOf(source_bytes, file_name, options);
  } catch (const std::bad_alloc&) {
    return Failed(EscapeControls(file_name) + ": Not enough memory");
  }
}

}  // namespace lymvex
