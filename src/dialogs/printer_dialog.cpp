#include "dialogs/printer_dialog.h"

#include "notices/text_binding.h"
#include "platform/devices/printer_ready.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/window_system.h"

namespace lymvex {

namespace {

using platform::Window;

constexpr uint8_t DialogColour = 0x70;
constexpr uint8_t FrameColour = 0x74;
constexpr uint8_t PortColour = 0x4F;
constexpr int RetryToneHertz = 150;
constexpr int RetryToneLength = 16;

}  // namespace

int32_t CheckPrinterReady(const FixedText& device) {
  FixedText upper(8, device.Upper().View());
  FixedText prefix(3, upper.Slice(1, 3).View());
  FixedText digit(1, upper.Slice(4, 1).View());
  FixedText rest = upper.Slice(5, 4);
  // Only a plain parallel port name can be checked; anything else passes unasked.
  if (!(prefix == "LPT") || !rest.IsBlank() || digit.At(1) < '0' || digit.At(1) > '9') return 0;
  if (platform::PrinterReady(device.View())) return 0;

  Window w(platform::Centred, platform::Centred, 10, 37, DialogColour);
  w.BlockFrame(0xDB, 0xDC, FrameColour);
  w.Text(4, 8, "The printer is offline!", DialogColour);
  w.Text(5, 5, "Please correct this situation", DialogColour);
  w.AddDisplay(1, 17, 3, BindText(prefix), PortColour);
  w.AddDisplay(1, 20, 1, BindText(digit), PortColour);
  int retry = w.AddButton(8, 6, "   &Retry  |");
  int abort = w.AddButton(8, 22, "   &Abort  ");
  w.Open();

  int32_t result = 0;
  for (;;) {
    if (w.FocusField() == retry) platform::Tone(RetryToneHertz, RetryToneLength);
    int field = w.Accept();
    if (platform::LastKey() == platform::KeyEsc && field != abort) {
      w.Select(abort);
      w.PostKey(platform::KeyEnter);
      continue;
    }
    if (field == retry) {
      if (platform::PrinterReady(device.View())) break;
      w.Select(retry);
    } else if (field == abort) {
      result = 1;
      break;
    }
  }
  w.Close();
  return result;
}

}  // namespace lymvex
