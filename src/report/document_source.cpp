#include "report/document_source.h"

#include <cstring>

#include "parser/id_chars.h"
#include "parser/parser_run.h"
#include "parser/program_globals.h"
#include "platform/files/file_error.h"
#include "report/report_layout.h"
#include "text/escape_controls.h"

namespace lymvex {

void UseReadingOptions(const ReportOptions& options) {
  LenientReading = options.Lenient ? 1 : 0;
  AllScreens = options.AllScreens ? 1 : 0;
  WindowsDialect = options.Windows ? 1 : 0;
  SourceCodePage = options.Encoding;
}

void StartDocumentRun(const ReportOptions& options) {
  // A document has no viewer and no message box to reset.
  ResetParserRun();
  ResetReport();
  StartIdCounters();
  if (options.SameId) {
    SameIdOption = 1;
    SameIdNumeric = 1;
    AlphaIdCounter = "x";
  }
  UseReadingOptions(options);
  // The work file of a document lives in memory: no name of the folder is its.
  WorkFileName.Clear();
}

std::string ErrorLine(std::string_view name) {
  std::string said;
  if (const int system = platform::ErrorErrno(); system != 0) {
    said = std::strerror(system);
  } else {
    std::string text = platform::ErrorText();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    said = "Error " + std::to_string(platform::ErrorCode()) + ": " + text;
  }
  return EscapeControls(name) + ": " + said;
}

}  // namespace lymvex
