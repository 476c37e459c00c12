#include "parser/parser_state.h"

#include "parser/tokenizer.h"

namespace lymvex {

ParserState Parser;

void ResetParserState() {
  Parser = ParserState();
}

void ReadToken() {
  Parser.Token = NextToken(LineText(), Parser.Pos, Parser.TokenClass);
}

}  // namespace lymvex
