#include "windows/window_syntax.h"

#include <algorithm>
#include <cctype>

namespace lymvex::windows {

namespace {

constexpr int64_t NumberLimit = 1'000'000'000;

bool IsNameChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == ':' || ch == '?';
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Past the literal that opens at At (its closing apostrophe; '' stays inside).
size_t SkipLiteral(std::string_view text, size_t at) {
  for (++at; at < text.size(); ++at) {
    if (text[at] != '\'') continue;
    if (at + 1 < text.size() && text[at + 1] == '\'') {
      ++at;
      continue;
    }
    return at + 1;
  }
  return text.size();
}

// A pattern or key-in picture (@P...P, @K...K) may hold parentheses and commas of its own.
size_t SkipPatternPicture(std::string_view text, size_t at) {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
  for (size_t end = at + 2; end < text.size(); ++end) {
    if (std::toupper(static_cast<unsigned char>(text[end])) == letter) return end + 1;
  }
  return at + 2;
}

bool StartsPatternPicture(std::string_view text, size_t at) {
  if (at + 1 >= text.size() || text[at] != '@') return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
  return letter == 'P' || letter == 'K';
}

// From just after "(": the arguments up to the matching ")"; returns the position after it.
size_t ReadArgs(std::string_view text, size_t at, std::vector<std::string_view>& args) {
  size_t start = at;
  int depth = 0;
  while (at < text.size()) {
    const char ch = text[at];
    if (ch == '\'') {
      at = SkipLiteral(text, at);
      continue;
    }
    if (depth == 0 && TrimBlanks(text.substr(start, at - start)).empty() &&
        StartsPatternPicture(text, at)) {
      at = SkipPatternPicture(text, at);
      continue;
    }
    if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (depth == 0) {
        args.push_back(TrimBlanks(text.substr(start, at - start)));
        return at + 1;
      }
      --depth;
    } else if (ch == ',' && depth == 0) {
      args.push_back(TrimBlanks(text.substr(start, at - start)));
      start = at + 1;
    }
    ++at;
  }
  // An argument list that never closes ends with the declaration.
  args.push_back(TrimBlanks(text.substr(start)));
  return text.size();
}

// The next "," outside literals and parentheses, or the end.
size_t SkipToComma(std::string_view text, size_t at) {
  int depth = 0;
  while (at < text.size()) {
    const char ch = text[at];
    if (ch == '\'') {
      at = SkipLiteral(text, at);
      continue;
    }
    if (ch == '(') ++depth;
    if (ch == ')' && depth > 0) --depth;
    if (ch == ',' && depth == 0) return at;
    ++at;
  }
  return at;
}

std::string DecodeEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    if ((ch == '<' || ch == '{') && at + 1 < text.size() && text[at + 1] == ch) {
      out += ch;
      ++at;
      continue;
    }
    if (ch == '<') {
      // "<n>" or "<n,m,...>": the characters of those codes.
      std::string codes;
      int64_t value = 0;
      bool digits = false;
      size_t end = at + 1;
      for (; end < text.size(); ++end) {
        const char c = text[end];
        if (IsDigit(c)) {
          value = std::min<int64_t>(value * 10 + (c - '0'), 255);
          digits = true;
        } else if (c == ',' && digits) {
          codes += static_cast<char>(value);
          value = 0;
          digits = false;
        } else {
          break;
        }
      }
      if (end < text.size() && text[end] == '>' && digits) {
        codes += static_cast<char>(value);
        out += codes;
        at = end;
        continue;
      }
    }
    if (ch == '{' && !out.empty()) {
      int64_t count = 0;
      size_t end = at + 1;
      while (end < text.size() && IsDigit(text[end])) {
        count = std::min<int64_t>(count * 10 + (text[end] - '0'), 255);
        ++end;
      }
      if (end > at + 1 && end < text.size() && text[end] == '}') {
        const char repeated = out.back();
        out.append(static_cast<size_t>(std::max<int64_t>(count - 1, 0)), repeated);
        if (count == 0) out.pop_back();
        at = end;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return upper;
}

std::vector<Call> SplitDeclaration(std::string_view text) {
  std::vector<Call> calls;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
    const size_t start = at;
    while (at < text.size() && IsNameChar(text[at])) ++at;
    if (at == start) {
      // Not a name: passed over up to the next attribute.
      at = std::max(SkipToComma(text, at), at + 1);
      continue;
    }
    Call call;
    call.Name = Upper(text.substr(start, at - start));
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] == '(') {
      call.HasArgs = true;
      at = ReadArgs(text, at + 1, call.Args);
    }
    calls.push_back(std::move(call));
    at = SkipToComma(text, at);
  }
  return calls;
}

std::optional<std::string> LiteralValue(std::string_view arg) {
  std::string joined;
  bool found = false;
  for (size_t at = 0; at < arg.size();) {
    if (arg[at] != '\'') {
      ++at;
      continue;
    }
    found = true;
    const size_t end = SkipLiteral(arg, at);
    const bool closed = end > at + 1 && arg[end - 1] == '\'';
    for (size_t i = at + 1; i < (closed ? end - 1 : end); ++i) {
      joined += arg[i];
      if (arg[i] == '\'') ++i;  // '' stands for one
    }
    at = end;
  }
  if (!found) return std::nullopt;
  return DecodeEscapes(joined);
}

std::optional<int64_t> NumberValue(std::string_view arg) {
  arg = TrimBlanks(arg);
  bool negative = false;
  if (!arg.empty() && (arg.front() == '-' || arg.front() == '+')) {
    negative = arg.front() == '-';
    arg.remove_prefix(1);
  }
  if (arg.empty() || !IsDigit(arg.front())) return std::nullopt;
  int64_t value = 0;
  size_t at = 0;
  for (; at < arg.size() && IsDigit(arg[at]); ++at) {
    value = std::min(value * 10 + (arg[at] - '0'), NumberLimit);
  }
  if (at < arg.size() && arg[at] == '.') {
    for (++at; at < arg.size() && IsDigit(arg[at]); ++at) {
    }
  }
  if (!TrimBlanks(arg.substr(at)).empty()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace lymvex::windows
