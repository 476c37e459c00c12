#include "report/document_source.h"

#include <cstring>

#include "parser/id_chars.h"
#include "parser/run.h"
#include "text/escape_controls.h"

namespace lymvex {

void UseReadingOptions(Run& run, const ReportOptions& options) {
  run.LenientReading = options.Lenient ? 1 : 0;
  run.AllScreens = options.AllScreens ? 1 : 0;
  run.WindowsDialect = options.Windows ? 1 : 0;
  run.SourceCodePage = options.Encoding;
}

void StartDocumentRun(Run& run, const ReportOptions& options) {
  platform::ResetErrorState();
  StartIdCounters(run);
  if (options.SameId) {
    run.SameIdOption = 1;
    run.SameIdNumeric = 1;
    run.AlphaIdCounter = "x";
  }
  UseReadingOptions(run, options);
  // The work file of a document lives in memory: no name of the folder is its.
  run.ScreenFieldFile.SetName("");
}

std::string ErrorLine(std::string_view name) {
  return ErrorLine(name, platform::CurrentError());
}

std::string ErrorLine(std::string_view name, const platform::FileError& error) {
  std::string said;
  if (error.Failed() && error.SystemErrno != 0) {
    said = std::strerror(error.SystemErrno);
  } else {
    std::string text = error.Text();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    said = "Error " + std::to_string(error.Code) + ": " + text;
  }
  return EscapeControls(name) + ": " + said;
}

}  // namespace lymvex
