#include "windows/list_format.h"

#include <algorithm>

namespace lymvex::windows {

namespace {

constexpr int64_t WidthLimit = 1'000'000;

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The position of the next Close after At, or the end.
size_t Closing(std::string_view format, size_t at, char close) {
  const size_t end = format.find(close, at + 1);
  return end == std::string_view::npos ? format.size() : end;
}

size_t PastParentheses(std::string_view format, size_t at) {
  int depth = 0;
  for (; at < format.size(); ++at) {
    if (format[at] == '(') ++depth;
    if (format[at] == ')' && --depth == 0) return at + 1;
  }
  return format.size();
}

}  // namespace

std::vector<FormatColumn> FormatColumns(std::string_view format) {
  std::vector<FormatColumn> columns;
  // The column the modifiers being read belong to; none after a group's "]".
  bool in_column = false;
  size_t at = 0;
  while (at < format.size()) {
    const char ch = format[at];
    if (IsDigit(ch)) {
      FormatColumn column;
      for (; at < format.size() && IsDigit(format[at]); ++at) {
        column.Width = std::min(column.Width * 10 + (format[at] - '0'), WidthLimit);
      }
      columns.push_back(std::move(column));
      in_column = true;
      continue;
    }
    switch (ch) {
      case ']':
        in_column = false;
        ++at;
        break;
      case '(':
        at = PastParentheses(format, at);
        break;
      case '~':
      case '@': {
        const size_t end = Closing(format, at, ch);
        if (in_column) {
          FormatColumn& column = columns.back();
          std::string_view inside = format.substr(at + 1, end - at - 1);
          if (ch == '~' && column.Heading.empty()) column.Heading = std::string(inside);
          if (ch == '@' && column.Picture.empty()) column.Picture = "@" + std::string(inside);
        }
        at = end + 1;
        break;
      }
      case '#':
      case '\'':
        at = Closing(format, at, ch) + 1;
        break;
      default:
        ++at;
    }
  }
  return columns;
}

}  // namespace lymvex::windows
