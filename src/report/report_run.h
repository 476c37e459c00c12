// How one report is made: where it goes and who watches (ReportRun), how it ended (ReportEnd),
// and what every format's writer does with the screens of a run (FormatWriter).
#pragma once

#include <functional>
#include <string_view>

#include "report/report_layout.h"

namespace lymvex {

struct TypedScreen;

struct ReportRun {
  // Asked after every field line; true abandons the report (the interactive Esc).
  std::function<bool()> Abandon;
  ReportOpenFailure OnOpenFailure = ReportOpenFailure::UsePrinter;
  // When set (>= 0), the report goes to this open descriptor instead of ReportDevice.
  int Descriptor = -1;
  std::string_view DescriptorName;
  bool DescriptorGiven = false;  // the report closes it (a file made for it, named as above)
  platform::TextForm Form;       // the printer's unless told otherwise
  ReportPlace Place;             // how a report to ReportDevice takes its place
  // Called after the report opens and after every field line, so that a progress window bound to
  // PageNumber and PageLine follows (the interactive program redraws its open window); none:
  // nothing is shown.
  void (*Show)() = nullptr;
};

// WorkFileFailed: a record could not be read back, so the report written lacks it.
enum class ReportEnd { Completed, Abandoned, OpenFailed, WriteFailed, WorkFileFailed };

// A format's writer for one documentation of a source.
class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  // The screen the work file holds now (ScreenReader reads it); Number counts from 0, and Found
  // is false for the one call of a source without a screen. Completed lets the run go on; on any
  // other end the report is closed.
  virtual ReportEnd Screen(int number, bool found) = 0;
  // After the last screen: the rest of the report written and the report closed.
  virtual ReportEnd Finish() = 0;
  // A screen made without the work file (a window of the Windows dialect), numbered with the
  // screens as Screen counts them.
  virtual ReportEnd Typed(int number, const TypedScreen& screen) = 0;
  // The parse failed: whatever was begun is dropped, the error state left as it is.
  virtual void Discard() = 0;
};

}  // namespace lymvex
