// The batch road from one source file to its report: the same parser and the same printing as the
// interactive program's file destination, with a work file in a private folder that is removed
// at the end. Errors go to standard error with the code and text of the message-box table.
#pragma once

#include <string>

namespace lymvex {

struct BatchReportRequest {
  bool SameId = false;  // as the ticked "Same Id character for all fields" box
  std::string Source;   // shown after "File Name:" as given
  std::string Report;   // the report file or device; standard output when HasReport is false
  bool HasReport = false;
};

// 0 when the report is complete; 1 when the source, the work file or the report failed (a
// partial report file is deleted).
int RunBatchReport(const BatchReportRequest& request);

}  // namespace lymvex
