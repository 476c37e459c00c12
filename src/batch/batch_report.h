// The batch road from source files to their reports: the same parser and the same printing as the
// interactive program's file destination, with a work file in a temporary database that leaves
// nothing behind. Errors go to standard error as "lymvex-report: NAME: <the system's text>", or
// with the code and text of the message-box table where the system said nothing.
#pragma once

#include <optional>
#include <string>

#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/process/standard_descriptors.h"
#include "report/document_run.h"
#include "report/document_source.h"
#include "report/report_formats.h"

namespace lymvex {

// The report's encoding and line end as asked; what is not asked follows the output: on a
// terminal the locale's characters (UTF-8, or ASCII stand-ins where the locale has no UTF-8) and
// LF, with its pages parted by a rule instead of filled unless Pages asks for them; the
// printer's code page 437 and CR LF, in whole pages, anywhere else.
struct FormChoice {
  std::optional<bool> Utf8;
  std::optional<bool> CrLf;
  bool Pages = false;
};

struct BatchReportRequest {
  ReportOptions Options;
  FormChoice Form;
  const ReportFormat* Format = &TextFormat();  // the report's own, or one of the data formats
  std::string Source;  // shown after "File Name:" as given; "-" reads standard input
  std::string Report;  // the report file or device; standard output when "-" or HasReport is false
  bool HasReport = false;
  ReportPlace Place;  // how the named report takes its place, and the run's other sources
  // Which standard descriptors the program found closed (and opened on /dev/null): a report to
  // standard output or a source from standard input is then an error.
  platform::StandardDescriptors Standard;
};

// One line on standard error: "lymvex-report: " and the message, every control character of the
// names in it escaped, so that no name acts on the terminal. Every message of the command.
void Tell(std::string_view message);

constexpr int BatchDone = 0;
constexpr int BatchFailed = 1;
constexpr int BatchNoDesignerScreen = 2;

// One work file, in a temporary database, reused for every source documented through it.
class BatchSession {
 public:
  BatchSession();
  ~BatchSession();
  BatchSession(const BatchSession&) = delete;
  BatchSession& operator=(const BatchSession&) = delete;

  // False when the work file could not be made: each source documented through
  // it then fails, told with the source's name and that reason.
  bool Ready() const { return ready_; }
  // BatchDone when the report is complete; BatchFailed when the source or the report failed (a
  // partial report file is deleted); BatchNoDesignerScreen when it is complete but tells of no
  // screen that the lenient reading would have found (which is told on standard error).
  int Document(const BatchReportRequest& request);

 private:
  int DocumentSource(DocumentRun& run, const BatchReportRequest& request);

  KeyedWorkFile work_file_;
  bool ready_ = false;
};

// One source in a session of its own; the exit code: 0 when its report is complete, else 1.
int RunBatchReport(const BatchReportRequest& request);

}  // namespace lymvex
