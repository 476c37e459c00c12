// The platform's stop message: a red box with the text and an Ok button.
#include <algorithm>

#include "platform/terminal/display.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/window_system.h"

namespace lymvex::platform {

namespace {
std::vector<std::string> shown;
}

void ResetStopMessages() {
  shown.clear();
}
const std::vector<std::string>& StopMessagesShown() {
  return shown;
}

void StopMessage(std::string_view text) {
  shown.emplace_back(text);
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back() += c;
  }
  for (auto& line : lines)
    while (!line.empty() && line.back() == ' ') line.pop_back();
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  size_t longest = 10;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  int cols = static_cast<int>(std::min<size_t>(longest + 6, ScreenCols()));
  int rows = static_cast<int>(lines.size()) + 5;
  constexpr uint8_t Colour = 0x4F;
  Window box(Centred, Centred, rows, cols, Colour);
  box.BlockFrame(0xDB, 0xDB, Colour);
  for (size_t i = 0; i < lines.size(); ++i)
    box.Text(static_cast<int>(i) + 2, 4, lines[i].substr(0, cols - 6), Colour);
  box.AddButton(rows - 1, cols / 2 - 3, "  &Ok  ");
  box.Open();
  box.Accept();
  box.Close();
}

}  // namespace lymvex::platform
