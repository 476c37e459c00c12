#include "parser/parser_run.h"

#include "parser/parser_state.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "text/spinner.h"

namespace lymvex {

void ResetParserRun() {
  platform::ResetErrorState();
  ResetSpinner();
  ResetProgramGlobals();
  ScreenFieldFile.Buffer.Clear();
  ResetParserState();
}

}  // namespace lymvex
