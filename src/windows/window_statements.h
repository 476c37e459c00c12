// The statements of a Windows-dialect source: "|" at a line's end carries the statement on to the
// next line, ";" separates statements, "!" starts a comment outside literals, and the "." at a
// statement's end close structures. Lines are taken apart as the lenient reading does; this only
// joins the continued ones and finds each statement's label.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lymvex::windows {

struct WindowStatement {
  std::string Label;  // the word in the first column, when the statement starts there
  std::string Body;   // the rest, continuation lines joined by a blank
  int Closes = 0;     // how many "." end it
  int64_t Line = 0;   // 1-based, of its first line
};

// A statement joined from more continuation lines than this keeps its first part only.
constexpr size_t StatementLimit = 256 * 1024;

class StatementReader {
 public:
  using Each = std::function<void(const WindowStatement&)>;
  explicit StatementReader(Each each) : each_(std::move(each)) {}

  // Takes the next line of the source (without its line end).
  void Feed(std::string_view line);
  // The end of the source: a statement still waiting for its continuation is handed over.
  void Finish();
  // A line the caller knows holds nothing it asks about: only counted.
  void Skip(uint64_t lines = 1) { line_ += static_cast<int64_t>(lines); }
  // A statement waits for its continuation on the next line.
  bool Continuing() const { return continuing_; }

 private:
  void Hand(std::string_view text, int closes, bool starts_line);

  Each each_;
  int64_t line_ = 0;
  bool continuing_ = false;
  WindowStatement pending_;
};

}  // namespace lymvex::windows
