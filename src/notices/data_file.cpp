#include "notices/data_file.h"

#include <optional>
#include <string>

#include "notices/message_box.h"
#include "platform/codepage/cp437.h"
#include "platform/files/file_error.h"
#include "platform/process/program_end.h"
#include "platform/terminal/window_system.h"

namespace lymvex {

namespace {
constexpr int StopTextWidth = 180;
constexpr std::string_view LineEnd = "\n\r";

// The message shown, the program must end with the exit code.
std::optional<int> EndWithMessage(Message& message, int exit_code) {
  ShowMessage(message);
  return exit_code;
}

}  // namespace

void StreamFile(KeyedWorkFile& file) {
  file.Stream();
  // Streaming is only a hint; a driver without it writes as usual.
  if (platform::ErrorCode() == platform::LYMVEX_UNSUPPORTED) platform::SetSuccess();
}

std::optional<int> OpenDataFile(KeyedWorkFile& file) {
  file.Open(ReadWriteDenyWrite);
  Message message;
  switch (platform::ErrorCode()) {
    case platform::LYMVEX_OK:
      StreamFile(file);
      platform::RemoveFileOnSignal(file.Name());
      return std::nullopt;
    case platform::LYMVEX_ALREADYOPEN:
      return std::nullopt;
    case platform::LYMVEX_NOFILE:
      file.Create();
      // A failed create is reported itself, not as the open that would follow it.
      if (platform::ErrorCode() == platform::LYMVEX_OK) {
        file.Open(ReadWriteDenyWrite);
        if (platform::ErrorCode() == platform::LYMVEX_OK) {
          StreamFile(file);
          platform::RemoveFileOnSignal(file.Name());
          return std::nullopt;
        }
      }
      break;
    case platform::LYMVEX_BADLAYOUT: {
      int32_t code = platform::ErrorCode();
      message.MessageLine1 = "Error accessing: " + file.Name();
      message.MessageLine2 =
          "Code: " + std::string(NumberText(code).View()) + " " + platform::ErrorText();
      message.MessageLine3 = "Press OK to return to DOS";
      return EndWithMessage(message, platform::LYMVEX_BADLAYOUT);
    }
    case platform::LYMVEX_REBUILD:
      message.MessageLine1 = file.Name() + " Key file is invalid";
      message.MessageLine3 = "Press OK to rebuild keyfile";
      ShowMessage(message);
      file.Open(ReadWriteDenyAll);
      file.BuildKeys();
      if (platform::ErrorCode() != platform::LYMVEX_OK) {
        message.MessageLine1 = file.Name() + " The file cannot be repaired";
        message.MessageLine2 = "while other stations are using it";
        message.MessageLine3 = "Press OK to return to DOS";
        return EndWithMessage(message, platform::LYMVEX_REBUILD);
      }
      file.Close();
      file.Open(ReadWriteDenyWrite);
      if (platform::ErrorCode() == platform::LYMVEX_OK) {
        StreamFile(file);
        platform::RemoveFileOnSignal(file.Name());
      }
      break;
    default:
      break;
  }
  if (ReportFileError(file.Name() + " File could not be opened")) return 0;
  return std::nullopt;
}

FixedText FileErrorText(std::string_view cause) {
  FixedText text(StopTextWidth);
  if (!cause.empty()) text = "Cause: " + std::string(cause) + std::string(LineEnd);
  const std::string& file = platform::ErrorFile();
  if (!file.empty() && file.find_first_not_of(' ') != std::string::npos)
    text = std::string(text.Clipped()) + "File : " + platform::NameToCp437(file) +
           std::string(LineEnd);
  text = std::string(text.Clipped()) +
         "Error: " + std::string(NumberText(platform::ErrorCode()).View()) + " - " +
         platform::ErrorText() + std::string(LineEnd);
  return text;
}

bool ReportFileError(std::string_view cause) {
  if (platform::ErrorCode() == platform::LYMVEX_OK) return false;
  platform::StopMessage(FileErrorText(cause).Clipped());
  return true;
}

}  // namespace lymvex
