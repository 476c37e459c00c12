// Any bytes as a whole source file, parsed into the work file screen by screen: the parse must
// end, close the source and never read or write outside its buffers.
#include "fuzz_source.h"
#include "parser/each_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  fuzzing::StartSource(data, size);
  ParseEachScreen([](int, bool) { return true; });
  if (SourceFile.IsOpen()) abort();
  return 0;
}
