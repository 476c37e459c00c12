#include "dialogs/run_reset.h"

#include "dialogs/report_viewer.h"
#include "notices/message_box.h"
#include "parser/parser_run.h"
#include "report/report_layout.h"
#include "report/report_variables.h"

namespace lymvex {

void ResetRun() {
  ResetParserRun();
  ResetMessageGlobals();
  ResetReport();
  ResetViewer();
}

}  // namespace lymvex
