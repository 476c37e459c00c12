#include "parser/parser_state.h"

#include "parser/tokenizer.h"

namespace lymvex {

void ReadToken(ParserState& parser) {
  parser.Token = NextToken(LineText(parser), parser.Pos, parser.TokenClass);
}

}  // namespace lymvex
