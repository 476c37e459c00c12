#include "report/run_reset.h"

#include "notices/message_box.h"
#include "parser/parser_run.h"
#include "report/report_variables.h"
#include "report/report_viewer.h"

namespace lymvex {

void ResetRun() {
  ResetParserRun();
  ResetMessageGlobals();
  ResetReportVariables();
  ResetViewer();
}

}  // namespace lymvex
