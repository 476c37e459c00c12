// The printing of the report from the work file, shared by the interactive report generator and
// the batch command: opens the report on ReportDevice, prints the layout, entry and display
// sections in key order (or the no-screen notice), and closes it.
#pragma once

#include <functional>
#include <string_view>

#include "parser/parse_driver.h"
#include "report/report_layout.h"

namespace lymvex {

struct ReportRun {
  // Asked after every field line; true abandons the report (the interactive Esc).
  std::function<bool()> Abandon;
  ReportOpenFailure OnOpenFailure = ReportOpenFailure::UsePrinter;
  // When set (>= 0), the report goes to this open descriptor instead of ReportDevice.
  int Descriptor = -1;
  std::string_view DescriptorName;
  bool DescriptorGiven = false;  // the report closes it (a file made for it, named as above)
  platform::TextForm Form;       // the printer's unless told otherwise
  // Called after the report opens and after every field line, so that a progress window bound to
  // PageNumber and PageLine follows (the interactive program redraws its open window); none:
  // nothing is shown.
  void (*Show)() = nullptr;
};

// WorkFileFailed: a record could not be read back, so the report written lacks it.
enum class ReportEnd { Completed, Abandoned, OpenFailed, WriteFailed, WorkFileFailed };

// Expects the parse done and the work file open; the report variables as the generator set them
// (ReportDevice; PageNumber, PageLine, IdHeading and IdUnderline at their start values). The run's
// Show is called after the report opens and after every field line. On every end the report is
// closed; the error code tells why it failed to open or write.
ReportEnd PrintReport(const ReportRun& run);

// Parses the open source and prints its report as PrintReport does: the first screen, or with
// AllScreens each screen in source order from a page of its own, the page numbers running on.
// The text format's ParseAndWriteReport (report_formats.h).
ReportEnd ParseAndPrintReport(const ReportRun& run, ParseEnd& parsed);

}  // namespace lymvex
