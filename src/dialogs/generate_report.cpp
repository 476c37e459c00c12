#include "dialogs/generate_report.h"

#include <functional>
#include <optional>
#include <string>

#include "dialogs/destination_dialog.h"
#include "dialogs/output_failure.h"
#include "dialogs/printer_dialog.h"
#include "dialogs/report_viewer.h"
#include "notices/data_file.h"
#include "notices/message_box.h"
#include "notices/text_binding.h"
#include "parser/parse_driver.h"
#include "parser/work_file.h"
#include "platform/codepage/cp437.h"
#include "platform/devices/ports.h"
#include "platform/devices/printer_ready.h"
#include "platform/files/file_error.h"
#include "platform/files/file_identity.h"
#include "platform/files/temp_report_file.h"
#include "platform/process/environment.h"
#include "platform/process/program_end.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/redraw.h"
#include "platform/terminal/window_system.h"
#include "report/document_run.h"
#include "report/print_report.h"
#include "report/report_layout.h"
#include "text/spinner.h"

namespace lymvex {

namespace {

using platform::Window;

constexpr uint8_t ProgressColour = 0x70;
constexpr uint8_t ProgressFrameColour = 0x74;

// A counter of the report right-aligned in Width columns, read whenever the window redraws.
platform::TextRef RightAligned(std::function<int()> value, int width) {
  return {[value, width] {
            std::string digits(NumberText(value()).View());
            size_t pad = digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0;
            return std::string(pad, ' ') + digits;
          },
          [](std::string_view) {}};
}

// The small window that stays up while the report is made: the spinner, the page and the line.
// The report output and the spinner ask for redraws of the window on top, which is this one.
struct ProgressWindow {
  Window W{19, 30, 6, 22, ProgressColour};
  SpinnerState& Spinner;

  explicit ProgressWindow(DocumentRun& run) : Spinner(run.Spinner) {
    Spinner.Show = platform::RedrawOpenWindow;
    W.BlockFrame(0xDF, 0xDC, ProgressFrameColour);
    W.Text(2, 4, "Generating Report", ProgressColour);
    W.Text(4, 5, "Page:", ProgressColour);
    W.Text(5, 5, "Line:", ProgressColour);
    W.AddDisplay(3, 12, 1, BindText(Spinner.SpinnerChar), ProgressColour);
    W.AddDisplay(4, 10, 6, RightAligned([&run] { return int{run.PageNumber}; }, 6), ProgressColour);
    W.AddDisplay(5, 13, 3, RightAligned([&run] { return int{run.PageLine}; }, 3), ProgressColour);
  }
  ~ProgressWindow() { Spinner.Show = nullptr; }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
};

// Esc waiting after a field line abandons the report; other waiting keys are dropped.
bool EscPressed() {
  while (platform::KeyWaiting()) {
    if (platform::ReadKey() == platform::KeyEsc) return true;
  }
  return false;
}

// A port as the destination dialog hands it back, and one that the output really sends to a
// device: a typed name such as "lpt1.rpt" or "LPT5" is a file here, written and then shown.
bool IsPortName(const FixedText& destination, std::string& prefix) {
  std::string first(destination.Slice(1, 3).Upper().View());
  size_t start = first.find_first_not_of(' ');
  prefix = start == std::string::npos ? "" : first.substr(start);
  char fourth = destination.At(4);
  return (prefix == "LPT" || prefix == "COM") && fourth >= '0' && fourth <= '9' &&
         platform::RoutePort(destination.View()).IsPort;
}

void ShowDeleteFailure(const std::string& path) {
  Message message;
  message.MessageLine1 = "Could not delete temporary file";
  message.MessageLine2 = "";
  message.MessageLine3 = platform::NameToCp437(path);
  ShowMessage(message);
}

// CLATMP names the temporary report's folder; without it the report goes where the work file is:
// the current folder, or the private one that stands in for a current folder that holds no files.
std::string TempReportFolder(const Run& run) {
  std::string folder = platform::EnvironmentValue("CLATMP");
  if (!folder.empty()) return folder;
  const std::string work_file = run.ScreenFieldFile.DiskName();
  const size_t slash = work_file.rfind('/');
  return slash == std::string::npos ? std::string() : work_file.substr(0, slash + 1);
}

}  // namespace

std::optional<int> GenerateReport(DocumentRun& run) {
  std::string temp_path;
  bool temp_made = false;  // a temporary file exists that is this run's to delete
  int temp_fd = -1;        // open on it since it was made exclusively; the report writes there
  // Its second descriptor: the viewer reads the report through it, and the file is deleted only
  // while its name still leads to it, never what was swapped in under that name.
  platform::TempReportFile temp;
  struct Closing {
    platform::TempReportFile& File;
    ~Closing() { platform::CloseTempReportFile(File); }
  } closing{temp};
  auto delete_temp = [&] {
    const bool deleted = platform::DeleteFileOf(temp.ReadFd, temp_path);
    platform::ForgetFileOnSignal(temp_path);
    return deleted;
  };

  // Every way out closes the progress window (its destructor does on an early return).
  ProgressWindow window(run);
  window.W.Open();

  ChooseDestination(run);
  const FixedText destination = run.ChosenName;
  if (destination == "CANCEL") return std::nullopt;

  if (destination == "SCREEN") {
    temp = platform::CreateTempReportFile(TempReportFolder(run));
    temp_path = temp.Path;
    if (temp_path.empty()) {
      ShowOutputFailure("RPT00001.$$$ to RPT99999.$$$");
      return std::nullopt;
    }
    if (temp_path.size() > static_cast<size_t>(run.ChosenName.Width())) {
      // A cut path would name another file, which the viewer and the clean-up would then miss.
      if (temp.Created) platform::DeleteFileOf(temp.ReadFd, temp_path);
      platform::CloseTempReportFile(temp);
      platform::SetError(platform::LYMVEX_BADNAME, temp_path);
      ShowOutputFailure(temp_path);
      return std::nullopt;
    }
    temp_made = temp.Created;
    temp_fd = temp.Fd;
    temp.Fd = -1;  // the report's from now on, which closes it
    if (temp_made) platform::RemoveFileOnSignal(temp_path);
    run.ReportDevice = temp_path;
    run.ChosenName = temp_path;
  } else {
    run.ReportDevice = destination;
    std::string prefix;
    if (IsPortName(destination, prefix)) {
      if (prefix == "LPT" && !platform::PrinterReady(destination.View()) &&
          CheckPrinterReady(destination) != 0)
        return std::nullopt;
      run.ChosenName.Clear();  // a port has nothing to view
    }
  }

  // A work file that cannot be opened ends the program, which the program does.
  if (const std::optional<int> end = OpenDataFile(run.ScreenFieldFile)) return end;
  run.ScreenFieldFile.Empty();
  window.W.ToFront();
  ReportRun print;
  print.Abandon = EscPressed;
  print.Show = platform::RedrawOpenWindow;
  if (temp_fd >= 0) {
    print.Descriptor = temp_fd;
    print.DescriptorName = temp_path;
    print.DescriptorGiven = true;
  }
  ParseEnd parsed = ParseEnd::Done;
  const ReportEnd end = ParseAndPrintReport(run, print, parsed);
  if (parsed != ParseEnd::Done) {
    // A source read only in part, or records the work file lost, would make a report that
    // looks complete: none is made, and the pages of the screens before it are discarded.
    window.W.Close();
    ShowFileFailure(parsed == ParseEnd::SourceFailed ? "The source could not be read"
                                                     : "The work file could not be used",
                    ParseFailure(run, parsed));
    if (temp_made) delete_temp();
    return std::nullopt;
  }
  if (end == ReportEnd::Abandoned) {
    // The pages printed so far stay where the user sent them; a temporary file is nobody's.
    if (temp_made) delete_temp();
    return std::nullopt;
  }
  window.W.Close();
  if (end == ReportEnd::Completed) {
    // A report on the screen is named by its source, not by the temporary file behind it.
    ViewReportFile(run.ChosenName, temp_made ? temp.ReadFd : -1,
                   destination == "SCREEN" ? run.InputFileName.Clipped() : std::string_view());
  } else {
    // Not even the standard printer took it, or the writing failed: the user must know.
    if (end == ReportEnd::WorkFileFailed) {
      ShowFileFailure("The work file could not be used", run.ScreenFieldFile.Error());
    } else {
      ShowOutputFailure(run.ReportDevice.View());
    }
    // A report file that failed never took the file's place: there is nothing partial to delete.
  }
  // Where the folder took no temporary file the report went to the printer: nothing to delete.
  if (temp_made && !delete_temp() && end == ReportEnd::Completed) ShowDeleteFailure(temp_path);
  return std::nullopt;
}

}  // namespace lymvex
