#include "shell/main_dialog.h"

#include <algorithm>

#include "notices/message_box.h"
#include "notices/text_binding.h"
#include "parser/id_chars.h"
#include "parser/work_file.h"
#include "platform/codepage/cp437.h"
#include "platform/devices/report_output.h"
#include "platform/files/directory.h"
#include "platform/files/file_error.h"
#include "platform/process/private_dir.h"
#include "platform/process/program_end.h"
#include "platform/terminal/display.h"
#include "platform/terminal/window_system.h"
#include "report/document_run.h"
#include "shell/file_dialog.h"
#include "text/version.h"

namespace lymvex {

namespace {

using platform::Window;

enum MainField { NameField = 1, ArrowButton, SameIdBox, OkButton, CancelButton };

constexpr uint8_t WindowColour = 0x70;
constexpr uint8_t FrameColour = 0x76;
constexpr uint8_t TitleColour = 0x6F;
constexpr uint8_t DescriptionColour = 0x78;
constexpr int BlankToneHertz = 150;
constexpr int BlankToneLength = 16;  // hundredths of a second

struct MainDialogState {
  Window window{1, 1, 25, 80, WindowColour};
  bool SourceOpen = false;
  int32_t OpenErrorCode = platform::LYMVEX_OK;
};

void Decorate(Window& w) {
  w.BlockFrame(0xDB, 0xDC, FrameColour);
  // The title fills 31 columns of the frame's top line.
  std::string title = "Lymvex " + std::string(Version);
  title.resize(std::max<size_t>(title.size(), 31), ' ');
  w.Text(1, 25, title, TitleColour);
  w.Text(3, 5, "This program documents the screen layout in Clarion 3 .CLA files.",
         DescriptionColour);
}

void ShowOpenFailure(const Run& run, const MainDialogState& s) {
  Message message;
  message.MessageLine1 = "Failed to open file";
  message.MessageLine2 = platform::NameToCp437(run.InputFileName.Clipped());
  message.MessageLine3 = "Error " + std::string(NumberText(s.OpenErrorCode).View()) + ": " +
                         platform::ErrorTextFor(s.OpenErrorCode);
  ShowMessage(message);
}

void EndMainDialog(Run& run, MainDialogState& s) {
  s.window.Close();
  // Failures at the very end are not reported.
  std::string work_file = run.ScreenFieldFile.Name();
  run.ScreenFieldFile.Close();
  run.ScreenFieldFile.Remove();
  platform::ForgetFileOnSignal(work_file);
}

// Opens SourceFile under InputFileName; on failure the user is told and the name is kept.
bool OpenSource(Run& run, MainDialogState& s) {
  run.SourceFile.Open(run.InputFileName.View(), platform::ReadWriteDenyNone);
  // Nothing is ever written to the source: one that the user may only read is read.
  if (platform::ErrorCode() == platform::LYMVEX_DENIED)
    run.SourceFile.Open(run.InputFileName.View(), platform::ReadOnlyDenyNone);
  if (platform::ErrorCode() == platform::LYMVEX_OK) return true;
  s.OpenErrorCode = platform::ErrorCode();
  ShowOpenFailure(run, s);
  s.window.Select(NameField);
  return false;
}

}  // namespace

void MainDialog(DocumentRun& run, ReportStep report) {
  MainDialogState s;
  Window& w = s.window;
  Decorate(w);
  w.AddPrompt(5, 10, "Input file &name:", NameField);
  // The name scrolls in its 48 columns and takes as many characters as a path can be.
  w.HoldsNames(w.AddEntry(5, 27, 48, FileNameWidth, BindText(run.InputFileName)));
  w.AddButton(5, 76, "\x19");
  w.AddCheck(6, 23, "Same Id character for all fields", run.SameIdOption);
  w.AddButton(23, 23, "    &Ok    |");
  w.AddButton(23, 43, "  &Cancel  ");
  w.Open();

  StartIdCounters(run);
  w.RedrawAll();

  for (;;) {
    if (w.Completed()) {
      if (const std::optional<int> end = report(run)) platform::EndProgram(*end);
      EndMainDialog(run, s);
      return;
    }
    int field = w.Accept();
    if (platform::LastKey() == platform::KeyEsc && field != CancelButton) {
      w.Select(CancelButton);
      w.PostKey(platform::KeyEnter);
      continue;
    }
    switch (field) {
      case NameField:
        if (run.InputFileName.IsBlank()) break;
        if (platform::LastKey() != platform::KeyEnter) {
          // Leaving the name for another field (Cancel, the arrow, Tab) does not try it yet: a
          // name that cannot be opened must not hold the user in the entry. Ok tries it.
          if (w.FieldChanged()) {
            run.SourceFile.Close();
            s.SourceOpen = false;
          }
          break;
        }
        run.SourceFile.Close();
        s.SourceOpen = OpenSource(run, s);
        break;
      case ArrowButton:
        FileSelectionDialog(run.ChosenName, run.InputFileName.Clipped(), run.WindowsDialect != 0);
        if (!run.ChosenName.IsBlank()) {
          run.SourceFile.Close();
          s.SourceOpen = false;
          run.InputFileName = run.ChosenName.View();
          w.Redraw(NameField);
          w.Select(SameIdBox);
        } else {
          w.Select(NameField);
        }
        w.RedrawAll();
        break;
      case SameIdBox:
        run.SameIdNumeric = run.SameIdOption;
        w.RedrawAll();
        break;
      case OkButton:
        if (run.InputFileName.IsBlank()) {
          w.Select(NameField);
          platform::Tone(BlankToneHertz, BlankToneLength);
          break;
        }
        if (!s.SourceOpen) {
          if (!OpenSource(run, s)) break;
          s.SourceOpen = true;
        }
        if (run.SameIdOption == 1) run.AlphaIdCounter = "x";
        w.Select(NameField);
        w.Complete();
        platform::SetLastKey(platform::KeyNone);
        break;
      case CancelButton:
        EndMainDialog(run, s);
        return;
      default:
        break;
    }
  }
}

namespace {

constexpr std::string_view WorkFileLeaf = "/workfile";

// A current folder that cannot hold the work file and the temporary report (a read-only mount,
// another user's folder) would stop every report: they go to a private folder under $TMPDIR
// then, where no other run can meet them; the report's temporary file follows the work file there.
// The folder's path, or "" when the current folder serves.
std::string ChooseWorkFolder(KeyedWorkFile& work_file) {
  if (platform::WritableDirectoryProblem(".").empty()) return {};
  std::string folder = platform::MakePrivateDir(
      "lymvex", static_cast<size_t>(KeyedWorkFile::NameWidth) - WorkFileLeaf.size(),
      {"workfile", "workfile-journal", "workfile-wal", "workfile-shm", "RPT00001.$$$"});
  // Without one the run goes on as before, and the work file's opening says what is wrong.
  if (!folder.empty()) work_file.SetName(folder + std::string(WorkFileLeaf));
  platform::ResetErrorState();
  return folder;
}

}  // namespace

int ProgramMain(std::string_view source, const ReportOptions& options) {
  platform::ResetErrorState();
  KeyedWorkFile work_file;
  DocumentRun run(work_file);
  run.InputFileName = source;
  UseReadingOptions(run, options);
  const std::string work_folder = ChooseWorkFolder(work_file);
  platform::ResetWindowSystem();
  platform::SetBeforeWaitShow(platform::PresentNow);
  platform::ClearScreen(' ', 0x07);
  MainDialog(run);
  if (!work_folder.empty()) platform::RemovePrivateDir(work_folder);
  return 0;
}

}  // namespace lymvex
