// Any bytes as a whole source file, parsed and then written in the report's data formats: valid
// JSON, and a page that no source text can add markup to.

#include "data_formats_check.h"
#include "fuzz_source.h"
#include "parser/each_screen.h"
#include "report/data_report.h"
#include "report/document_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  DocumentRun run(fuzzing::WorkFile());
  fuzzing::StartSource(run, data, size);
  TypedSource reported;
  reported.Source = "source.cla";
  ParseEachScreen(run, [&run, &reported](int, bool found) {
    if (!found) return true;
    if (std::optional<TypedScreen> screen = ReadTypedScreen(run)) {
      reported.Screens.push_back(std::move(*screen));
    }
    return true;
  });
  if (run.SourceFile.IsOpen()) abort();
  fuzzing::CheckDataFormats(reported);
  return 0;
}
