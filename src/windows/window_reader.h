// The reading of a Windows-dialect source into its WINDOW and APPLICATION structures: line by
// line, keywords in any case, OMIT blocks passed over, each structure handed over when its END
// comes (or when the source, its procedure's CODE or the next procedure ends it first), with the
// name of the procedure it belongs to. Anything outside those structures only tells which procedure
// is being read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "windows/window_model.h"
#include "windows/window_statements.h"
#include "windows/window_syntax.h"

namespace lymvex::windows {

class WindowReader {
 public:
  // Each is called with every structure in source order; false stops the reading.
  using Each = std::function<bool(WindowStructure&&)>;
  explicit WindowReader(Each each);

  void Feed(std::string_view line);
  void Finish();
  // Each asked to stop: the rest of the source need not be fed.
  bool Stopped() const { return stopped_; }
  // The lines of the labelled SCREEN structures of the DOS dialect read so far, in source order.
  const std::vector<int64_t>& ScreenLines() const { return screen_lines_; }

 private:
  void Take(const WindowStatement& statement);
  void TakeOutside(const WindowStatement& statement, const std::vector<Call>& calls);
  void TakeControl(const WindowStatement& statement, const std::vector<Call>& calls);
  void Close(int count);
  void EndWindow(bool closed);

  Each each_;
  StatementReader statements_;
  std::string procedure_;
  int region_depth_ = 0;  // inside MAP, CLASS or INTERFACE: its PROCEDUREs are no procedure
  bool in_window_ = false;
  bool stopped_ = false;
  WindowStructure window_;
  std::vector<int> open_;  // the structures open inside the window, innermost last
  std::vector<int64_t> screen_lines_;
  std::string omit_until_;  // the terminator of an OMIT block being passed over
};

// Every structure of a source held whole in memory.
std::vector<WindowStructure> ReadWindows(std::string_view source);

}  // namespace lymvex::windows
