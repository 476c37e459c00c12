// The printing of the report from the work file, shared by the interactive report generator and
// the batch command: opens the report on ReportDevice, prints the layout, entry and display
// sections in key order (or the no-screen notice), and closes it.
#pragma once

#include "parser/parse_driver.h"
#include "report/document_run.h"
#include "report/report_run.h"

namespace lymvex {

// Expects the parse done and the work file open; the report variables as the generator set them
// (ReportDevice; PageNumber, PageLine, IdHeading and IdUnderline at their start values). The
// print's Show is called after the report opens and after every field line. On every end the
// report is closed; the error code tells why it failed to open or write.
ReportEnd PrintReport(DocumentRun& run, const ReportRun& print);

// Parses the open source and prints its report as PrintReport does: the first screen, or with
// AllScreens each screen in source order from a page of its own, the page numbers running on.
// The text format's ParseAndWriteReport (report_formats.h).
ReportEnd ParseAndPrintReport(DocumentRun& run, const ReportRun& print, ParseEnd& parsed);

}  // namespace lymvex
