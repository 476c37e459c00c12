// How the lenient reading takes a source line apart, as the compiler does: a TAB outside a
// literal is a blank, ";" outside a literal separates statements, "!" outside a literal starts a
// comment that runs to the end of the line, and the "." that end a statement close structures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lymvex {

// The lenient reading takes a line longer than the designer writes whole, up to this many
// characters; a longer one is cut there, and the cut told (TextFile::FirstCutLine).
constexpr size_t LenientLineLimit = 64 * 1024;

// Every TAB of the line that stands outside a literal becomes a blank.
void BlankTabs(std::string& line);

// True when the text is one statement as it stands: no TAB, ";" or "!", and no "." at its end.
bool IsPlainStatement(std::string_view text);

struct Statement {
  size_t Start = 0;   // 0-based, in the line
  size_t Length = 0;  // without the "." that end it
  int Closes = 0;     // how many "." end it
};

// The statements of a line, in order; a comment ends the last one.
std::vector<Statement> SplitStatements(std::string_view text);

}  // namespace lymvex
