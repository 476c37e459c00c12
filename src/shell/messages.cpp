#include "shell/messages.h"

#include "platform/file_error.h"
#include "platform/program_end.h"
#include "platform/window_system.h"
#include "text/text_binding.h"

namespace lymvex {

namespace {
constexpr uint16_t StartBeepTone = 150;
constexpr uint16_t StartBeepLength = 16;
constexpr int StopTextWidth = 180;
constexpr std::string_view LineEnd = "\n\r";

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

[[noreturn]] void EndWithMessage(int exit_code) {
  ShowMessage();
  platform::EndProgram(exit_code);
}

}  // namespace

FixedText MessageLine1{MessageLineWidth};
FixedText MessageLine2{MessageLineWidth};
FixedText MessageLine3{MessageLineWidth};
uint16_t MessageBeepTone = StartBeepTone;
uint16_t MessageBeepLength = StartBeepLength;

void ResetMessageGlobals() {
  MessageLine1.Clear();
  MessageLine2.Clear();
  MessageLine3.Clear();
  MessageBeepTone = StartBeepTone;
  MessageBeepLength = StartBeepLength;
}

void ShowMessage() {
  constexpr uint8_t Frame = 0x74, Back = 0x70;
  platform::Window box(platform::Centred, platform::Centred, 9, 53, Back);
  box.BlockFrame(0xDF, 0xDC, Frame);
  box.AddDisplay(3, 5, MessageLineWidth, BindText(MessageLine1), Back);
  box.AddDisplay(4, 5, MessageLineWidth, BindText(MessageLine2), Back);
  box.AddDisplay(5, 5, MessageLineWidth, BindText(MessageLine3), Back);
  box.AddButton(7, 24, "  &Ok  |");
  box.Open();

  // The box always shows in its own colours, whatever translation the program has set.
  platform::ColourTable saved = platform::SaveColourTable();
  platform::ResetColourTable();
  Centre(MessageLine1);
  Centre(MessageLine2);
  Centre(MessageLine3);
  box.RedrawAll();
  if (MessageBeepLength != 0) platform::Tone(MessageBeepTone, MessageBeepLength);
  box.Accept();
  MessageLine1.Clear();
  MessageLine2.Clear();
  MessageLine3.Clear();
  platform::RestoreColourTable(saved);
  box.Close();
}

void StreamFile(KeyedWorkFile& file) {
  file.Stream();
  // Streaming is only a hint; a driver without it writes as usual.
  if (platform::ErrorCode() == 80) platform::SetSuccess();
}

void OpenDataFile(KeyedWorkFile& file) {
  file.Open(ReadWriteDenyWrite);
  switch (platform::ErrorCode()) {
    case 0:
      StreamFile(file);
      platform::RemoveFileOnSignal(file.Name());
      return;
    case 52:
      return;
    case 2:
      file.Create();
      // A failed create is reported itself, not as the open that would follow it.
      if (platform::ErrorCode() == 0) {
        file.Open(ReadWriteDenyWrite);
        if (platform::ErrorCode() == 0) {
          StreamFile(file);
          platform::RemoveFileOnSignal(file.Name());
          return;
        }
      }
      break;
    case 47: {
      int32_t code = platform::ErrorCode();
      MessageLine1 = "Error accessing: " + file.Name();
      MessageLine2 = "Code: " + std::string(NumberText(code).View()) + " " + platform::ErrorText();
      MessageLine3 = "Press OK to return to DOS";
      EndWithMessage(47);
    }
    case 46:
      MessageLine1 = file.Name() + " Key file is invalid";
      MessageLine3 = "Press OK to rebuild keyfile";
      ShowMessage();
      file.Open(ReadWriteDenyAll);
      file.BuildKeys();
      if (platform::ErrorCode() != 0) {
        MessageLine1 = file.Name() + " The file cannot be repaired";
        MessageLine2 = "while other stations are using it";
        MessageLine3 = "Press OK to return to DOS";
        EndWithMessage(46);
      }
      file.Close();
      file.Open(ReadWriteDenyWrite);
      if (platform::ErrorCode() == 0) {
        StreamFile(file);
        platform::RemoveFileOnSignal(file.Name());
      }
      break;
    default:
      break;
  }
  if (ReportFileError(file.Name() + " File could not be opened")) platform::EndProgram(0);
}

FixedText FileErrorText(std::string_view cause) {
  FixedText text(StopTextWidth);
  if (!cause.empty()) text = "Cause: " + std::string(cause) + std::string(LineEnd);
  const std::string& file = platform::ErrorFile();
  if (!file.empty() && file.find_first_not_of(' ') != std::string::npos)
    text = std::string(text.Clipped()) + "File : " + file + std::string(LineEnd);
  text = std::string(text.Clipped()) +
         "Error: " + std::string(NumberText(platform::ErrorCode()).View()) + " - " +
         platform::ErrorText() + std::string(LineEnd);
  return text;
}

bool ReportFileError(std::string_view cause) {
  if (platform::ErrorCode() == 0) return false;
  platform::StopMessage(FileErrorText(cause).Clipped());
  return true;
}

}  // namespace lymvex
