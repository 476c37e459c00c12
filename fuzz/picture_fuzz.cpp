// Any bytes as the picture after "@" on an ENTRY line: the scan position must stay within the
// line and nothing may be read or written outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "parser/parser_state.h"
#include "parser/pictures.h"
#include "text/text_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  ResetParserState();
  Parser.Line = "@" + std::string(reinterpret_cast<const char*>(data), size);
  Parser.LineLen = LastNonBlank(Parser.Line);
  Parser.Pos = 2;
  ParsePicture();
  if (Parser.Pos < 1 || Parser.Pos > Parser.Line.Width() + 1) abort();
  return 0;
}
