#include "dialogs/output_failure.h"

#include <string>

#include "notices/message_box.h"
#include "platform/codepage/cp437.h"
#include "platform/devices/ports.h"
#include "text/fixed_text.h"

namespace lymvex {

void ShowOutputFailure(std::string_view device) {
  // A port shows the path it leads to, the printer of last resort what it is missing; the code
  // and its text follow as for any file.
  const std::string shown = platform::SpoolerMissing(device, platform::ErrorErrno())
                                ? "PRN: lp (package cups-client) is missing"
                                : platform::DeviceShown(device);
  ShowFileFailure("The report could not be written to", shown);
}

namespace {

void ShowFailure(std::string_view what, std::string_view file, const platform::FileError& error) {
  while (!file.empty() && file.back() == ' ') file.remove_suffix(1);
  std::string text = error.Text();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  Message message;
  message.MessageLine1 = what;
  message.MessageLine2 = platform::NameToCp437(file);  // a path, in the file system's UTF-8
  message.MessageLine3 = "Error " + std::string(NumberText(error.Code).View()) + ": " + text;
  ShowMessage(message);
}

}  // namespace

void ShowFileFailure(std::string_view what, std::string_view file) {
  ShowFailure(what, file, platform::CurrentError());
}

void ShowFileFailure(std::string_view what, const platform::FileError& error) {
  ShowFailure(what, error.File, error);
}

}  // namespace lymvex
