// The shape of one Windows-dialect declaration: a keyword with its argument list, then attributes
// each with their own (KEYWORD(args),AT(1,2,,4),USE(?Ok),REQ). Arguments stay as written; the
// helpers read a literal (pieces joined with "&", escapes decoded) or a number out of one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lymvex::windows {

struct Call {
  std::string Name;  // upper-cased
  std::vector<std::string_view> Args;
  bool HasArgs = false;  // "(" followed the name
};

// The declaration's parts: its keyword first, then each attribute. Views point into Text.
std::vector<Call> SplitDeclaration(std::string_view text);

// The literal an argument holds: its pieces joined, '' as one apostrophe, "<<" and "{{" as one,
// "<n,m>" as the characters of those codes, "x{n}" as n times x; nullopt when it holds none.
std::optional<std::string> LiteralValue(std::string_view arg);

// A whole number as written (a sign, digits, decimals cut off); nullopt when empty or not a number.
// Values beyond a billion saturate there: no window is that large.
std::optional<int64_t> NumberValue(std::string_view arg);

std::string_view TrimBlanks(std::string_view text);
std::string Upper(std::string_view text);

}  // namespace lymvex::windows
