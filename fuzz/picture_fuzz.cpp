// Any bytes as the picture after "@" on an ENTRY line: the scan position must stay within the
// line and nothing may be read or written outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "parser/pictures.h"
#include "parser/run.h"
#include "text/text_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  static KeyedWorkFile work_file;
  Run run(work_file);
  run.Parser.Line = "@" + std::string(reinterpret_cast<const char*>(data), size);
  run.Parser.LineLen = LastNonBlank(run.Parser.Line);
  run.Parser.Pos = 2;
  ParsePicture(run);
  if (run.Parser.Pos < 1 || run.Parser.Pos > run.Parser.Line.Width() + 1) abort();
  return 0;
}
