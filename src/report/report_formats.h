// The report's formats as peers behind one table: the printed text, JSON and HTML. Each has a
// name (as --format gives it), the extension of its report file, whether the text form
// (--encoding, --newline) applies to it, and a writer that is handed the screens one by one as
// the parse leaves them in the work file. A new format is one file with its writer and one row.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "parser/parse_driver.h"
#include "report/document_run.h"
#include "report/report_run.h"

namespace lymvex {

struct ReportFormat {
  std::string_view Name;
  std::string_view Extension;  // with its dot
  bool FormApplies = false;    // --encoding and --newline shape it
  // The writer of a run to Print's output; Source is the name as given, whole.
  std::unique_ptr<FormatWriter> (*Writer)(DocumentRun& run, const ReportRun& print,
                                          std::string_view source) = nullptr;
};

std::span<const ReportFormat> ReportFormats();
// The printed text report: the default.
const ReportFormat& TextFormat();
// The format of that name; nullptr for any other.
const ReportFormat* ReportFormatNamed(std::string_view name);
// "text, json or html": the names, for a message; only those the text form does or does not
// shape when Form_applies says which, the last two joined by Last_joint.
std::string ReportFormatNames(std::string_view last_joint = " or ",
                              std::optional<bool> form_applies = std::nullopt);

// Parses the open source and writes its report in the format: the first screen, or with
// AllScreens each screen in source order. Expects the work file open and empty and SourceFile
// open at its first line; closes SourceFile. Parsed tells how the parse ended; when it failed,
// the file that failed keeps the failure (ParseFailure) and a report begun is dropped (the end is
// then Abandoned); so does the work file when a record is lost on the way (WorkFileFailed).
// Found, when given, tells whether the source had a screen.
ReportEnd ParseAndWriteReport(DocumentRun& run, const ReportRun& print, const ReportFormat& format,
                              std::string_view source, ParseEnd& parsed, bool* found = nullptr);

}  // namespace lymvex
