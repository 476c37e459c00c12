#include "parser/lenient_lines.h"

#include "text/byte_search.h"
#include "text/fixed_text.h"

namespace lymvex {

namespace {

constexpr char Quote = '\'';

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\0';
}

// The statement from Start to End with the "." at its end counted off; a statement that ends
// inside an unclosed literal keeps them as text.
Statement EndStatement(std::string_view text, size_t start, size_t end, bool in_literal) {
  Statement statement{start, end - start, 0};
  if (in_literal) return statement;
  size_t last = end;
  for (;;) {
    while (last > start && IsBlank(text[last - 1])) --last;
    if (last == start || text[last - 1] != '.') break;
    --last;
    ++statement.Closes;
    statement.Length = last - start;
  }
  return statement;
}

}  // namespace

void BlankTabs(std::string& line) {
  bool in_literal = false;
  for (char& ch : line) {
    if (ch == Quote) {
      in_literal = !in_literal;
    } else if (ch == '\t' && !in_literal) {
      ch = ' ';
    }
  }
}

bool IsPlainStatement(std::string_view text) {
  if (HoldsAnyOf(text, ';', '!', '\t')) return false;
  const std::string_view significant = SignificantPart(text);
  return significant.empty() || significant.back() != '.';
}

std::vector<Statement> SplitStatements(std::string_view text) {
  std::vector<Statement> statements;
  bool in_literal = false;
  size_t start = 0;
  size_t at = 0;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch == Quote) {
      in_literal = !in_literal;
    } else if (!in_literal && ch == ';') {
      statements.push_back(EndStatement(text, start, at, false));
      start = at + 1;
    } else if (!in_literal && ch == '!') {
      break;
    }
  }
  statements.push_back(EndStatement(text, start, at, in_literal));
  return statements;
}

}  // namespace lymvex
