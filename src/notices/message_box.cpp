#include "notices/message_box.h"

#include <string>

#include "notices/text_binding.h"
#include "platform/terminal/window_system.h"

namespace lymvex {

namespace {

// The text without its outer blanks, after (46 - length) div 2 blanks.
void Centre(FixedText& line) {
  std::string_view text = line.View();
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  std::string core = first == std::string_view::npos
                         ? std::string()
                         : std::string(text.substr(first, last - first + 1));
  line = std::string((MessageLineWidth + 1 - core.size()) / 2, ' ') + core;
}

}  // namespace

void ShowMessage(Message& message) {
  constexpr uint8_t Frame = 0x74, Back = 0x70;
  platform::Window box(platform::Centred, platform::Centred, 9, 53, Back);
  box.BlockFrame(0xDF, 0xDC, Frame);
  box.AddDisplay(3, 5, MessageLineWidth, BindText(message.MessageLine1), Back);
  box.AddDisplay(4, 5, MessageLineWidth, BindText(message.MessageLine2), Back);
  box.AddDisplay(5, 5, MessageLineWidth, BindText(message.MessageLine3), Back);
  box.AddButton(7, 24, "  &Ok  |");
  box.Open();

  // The box always shows in its own colours, whatever translation the program has set.
  platform::ColourTable saved = platform::SaveColourTable();
  platform::ResetColourTable();
  Centre(message.MessageLine1);
  Centre(message.MessageLine2);
  Centre(message.MessageLine3);
  box.RedrawAll();
  if (message.MessageBeepLength != 0)
    platform::Tone(message.MessageBeepTone, message.MessageBeepLength);
  box.Accept();
  message.MessageLine1.Clear();
  message.MessageLine2.Clear();
  message.MessageLine3.Clear();
  platform::RestoreColourTable(saved);
  box.Close();
}

}  // namespace lymvex
