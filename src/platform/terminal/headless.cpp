#include "platform/terminal/headless.h"

#include <deque>

#include "platform/terminal/display.h"
#include "platform/terminal/window_system.h"

namespace lymvex::platform {

namespace {

std::vector<ToneSounded> tones;

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(int max_rows) : max_rows_(max_rows) {}
  void Present(const std::vector<Cell>&, int, int, const Cursor& cursor) override {
    cursor_ = cursor;
  }
  Cursor cursor_;
  bool Wait(InputEvent& event, int timeout_ms) override {
    while (!script_.empty() && (script_.front().check || script_.front().pause)) {
      Step step = std::move(script_.front());
      script_.pop_front();
      if (step.check) step.check();
      if (step.pause && timeout_ms >= 0) return false;
    }
    if (script_.empty()) {
      if (timeout_ms >= 0) return false;
      throw ScriptExhausted("the dialog waits for input that the script does not have:\n" +
                            ScreenDump());
    }
    event = script_.front().event;
    script_.pop_front();
    return true;
  }
  void Beep(int hertz, int centiseconds) override { tones.push_back({hertz, centiseconds}); }
  int MaxRows() const override { return max_rows_; }
  void SetMaxRows(int rows) { max_rows_ = rows; }
  [[noreturn]] void End(int exit_code) override { throw ProgramEnded{exit_code}; }

  struct Step {
    InputEvent event;
    std::function<void()> check;
    bool pause = false;
  };
  std::deque<Step> script_;

 private:
  int max_rows_;
};

HeadlessDisplay* current = nullptr;

HeadlessDisplay& Script() {
  if (current == nullptr) UseHeadless();
  return *current;
}

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay(int max_rows) {
  auto display = std::make_unique<HeadlessDisplay>(max_rows);
  current = display.get();
  return display;
}

void UseHeadless(int max_rows) {
  SetDisplay(MakeHeadlessDisplay(max_rows));
  tones.clear();
  ResetWindowSystem();
}

void ScriptKeys(std::initializer_list<int> keys) {
  for (int key : keys) Script().script_.push_back({{key, 0, 0}, {}});
}

void ScriptText(std::string_view cp437) {
  for (char c : cp437) Script().script_.push_back({{static_cast<unsigned char>(c), 0, 0}, {}});
}

void ScriptClick(int row, int col) {
  Script().script_.push_back({{MouseLeft, row, col}, {}});
}
void ScriptDoubleClick(int row, int col) {
  Script().script_.push_back({{MouseDoubleLeft, row, col}, {}});
}
void ScriptWheel(int row, int col, bool up) {
  Script().script_.push_back({{up ? MouseWheelUp : MouseWheelDown, row, col}, {}});
}
void SetTerminalRows(int rows) {
  Script().SetMaxRows(rows);
}
void ScriptResize(int rows, int cols) {
  Script().script_.push_back({{KeyResize, rows, cols}, {}});
}
void ScriptPauses(int count) {
  for (int i = 0; i < count; ++i) Script().script_.push_back({{}, {}, true});
}
void ScriptInspect(std::function<void()> check) {
  Script().script_.push_back({{}, std::move(check)});
}
bool ScriptEmpty() {
  return Script().script_.empty();
}

bool CursorShowsOverwrite() {
  PresentNow();
  return Script().cursor_.row != 0 && Script().cursor_.overwrite;
}

const std::vector<ToneSounded>& TonesSounded() {
  return tones;
}

}  // namespace lymvex::platform
