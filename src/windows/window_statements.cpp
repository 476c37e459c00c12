#include "windows/window_statements.h"

#include <algorithm>

#include "parser/lenient_lines.h"
#include "text/fixed_text.h"

namespace lymvex::windows {

namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\0' || ch == '\r';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A "|" that ends the text outside a literal: the statement goes on on the next line.
bool EndsWithContinuation(std::string_view text) {
  if (text.empty() || text.back() != '|') return false;
  return std::count(text.begin(), text.end(), '\'') % 2 == 0;
}

void Append(std::string& body, std::string_view text) {
  if (text.empty() || body.size() >= StatementLimit) return;
  if (!body.empty()) body += ' ';
  body.append(text.substr(0, StatementLimit - std::min(body.size(), StatementLimit)));
}

}  // namespace

void StatementReader::Feed(std::string_view raw) {
  ++line_;
  std::string line(raw);
  BlankTabs(line);
  const std::vector<Statement> statements = SplitStatements(line);
  for (size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    std::string_view text = std::string_view(line).substr(statement.Start, statement.Length);
    const bool starts_line = statement.Start == 0 && !text.empty() && !IsBlank(text.front());
    text = Trimmed(text);
    if (i + 1 == statements.size() && statement.Closes == 0 && EndsWithContinuation(text)) {
      text.remove_suffix(1);
      if (!continuing_) {
        pending_ = WindowStatement{};
        pending_.Line = line_;
        if (starts_line) {
          const size_t end = std::min(text.find(' '), text.size());
          pending_.Label = std::string(text.substr(0, end));
          text.remove_prefix(end);
        }
      }
      Append(pending_.Body, Trimmed(text));
      continuing_ = true;
      continue;
    }
    Hand(text, statement.Closes, starts_line);
  }
}

void StatementReader::Hand(std::string_view text, int closes, bool starts_line) {
  if (continuing_) {
    // The first statement of a line continues the one before.
    Append(pending_.Body, text);
    pending_.Closes = closes;
    continuing_ = false;
    each_(pending_);
    return;
  }
  if (text.empty() && closes == 0) return;
  WindowStatement statement;
  statement.Line = line_;
  statement.Closes = closes;
  if (starts_line) {
    const size_t end = std::min(text.find(' '), text.size());
    statement.Label = std::string(text.substr(0, end));
    text.remove_prefix(end);
  }
  statement.Body = std::string(Trimmed(text).substr(0, StatementLimit));
  each_(statement);
}

void StatementReader::Finish() {
  if (!continuing_) return;
  continuing_ = false;
  each_(pending_);
}

}  // namespace lymvex::windows
