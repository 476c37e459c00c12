// Any bytes as one source line: every token must lie inside the line and the scan must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parser/tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  int32_t pos = 1;
  int32_t token_class = 0;
  for (size_t calls = 0;; ++calls) {
    const int32_t before = pos;
    const std::string_view text = lymvex::NextToken(line, pos, token_class);
    if (token_class == lymvex::NoToken) break;
    const bool inside =
        text.data() >= line.data() && text.data() + text.size() <= line.data() + size;
    if (!inside || pos <= before || calls > size) abort();
  }
  return 0;
}
