// Any bytes as a whole source file, documented through the library's call as another program
// would call it: the first byte's low bits choose the options (the same Id character, the lenient
// reading, every screen) and the next two the format. The call must end with a report or a
// reason, never read or write outside its buffers, and write no file.
#include <lymvex/lymvex.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t flags = size > 0 ? data[0] : 0;
  lymvex::Options options;
  options.same_id = (flags & 1) != 0;
  options.lenient = (flags & 2) != 0;
  options.all_screens = (flags & 4) != 0;
  options.format = static_cast<lymvex::Format>(((flags >> 3) & 3) % 3);
  const lymvex::Result result =
      lymvex::Document({reinterpret_cast<const char*>(data), size}, "source.cla", options);
  if (result.ok ? result.report.empty() : result.error.empty()) abort();
  return 0;
}
