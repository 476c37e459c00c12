#include "report/output_failure.h"

#include <string>

#include "notices/message_box.h"
#include "platform/files/file_error.h"
#include "text/fixed_text.h"

namespace lymvex {

void ShowOutputFailure(std::string_view device) {
  while (!device.empty() && device.back() == ' ') device.remove_suffix(1);
  std::string text = platform::ErrorText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  MessageLine1 = "The report could not be written to";
  MessageLine2 = device;
  MessageLine3 = "Error " + std::string(NumberText(platform::ErrorCode()).View()) + ": " + text;
  ShowMessage();
}

}  // namespace lymvex
