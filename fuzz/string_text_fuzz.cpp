// Any bytes as a literal's token, decoded for each kind of control: the text must stay inside the
// token and the decoding must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parser/run.h"
#include "parser/string_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  static constexpr std::string_view Words[] = {"STRING", "BUTTON", "PROMPT",
                                               "RADIO",  "CHECK",  "TEXT"};
  if (size == 0) return 0;
  const std::string_view token(reinterpret_cast<const char*>(data) + 1, size - 1);
  static KeyedWorkFile work_file;
  Run run(work_file);
  run.Parser.ControlWord = Words[data[0] % std::size(Words)];
  run.Parser.Token = token;
  DecodeStringText(run);
  if (run.Parser.TextLen < 0 || run.Parser.TextLen > run.Parser.Token.Width()) abort();
  return 0;
}
