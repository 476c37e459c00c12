#include "shell/file_dialog.h"

#include <cstdint>
#include <limits>
#include <string>

#include "notices/message_box.h"
#include "notices/text_binding.h"
#include "parser/run.h"
#include "platform/codepage/cp437.h"
#include "platform/files/directory.h"
#include "platform/lists/entry_list.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/window_system.h"
#include "shell/file_dialog_lists.h"

namespace lymvex {

namespace {

constexpr uint8_t WindowColour = 0x70;
constexpr uint8_t FrameColour = 0x71;
constexpr uint8_t SolidBlock = 0xDB;
constexpr uint8_t LowerHalfBlock = 0xDC;
// The window is as wide as the screen allows, so that the lists show long names whole: the files
// list from column 4 and the directories list from column 40, each with its scroll marks to its
// right, and the buttons at column 63.
constexpr int WindowRows = 16;
constexpr int WindowCols = 76;
constexpr int ListRows = 8;
constexpr int FilesCol = 4, FilesCols = 34;
constexpr int DirsCol = 40, DirsCols = 20;
constexpr int ButtonsCol = 63;
constexpr int WheelLines = 3;
constexpr int DirCol = 14, DirCols = WindowCols - DirCol - 2;
// The lists hold whatever a directory holds; only memory limits them.
constexpr size_t NoLimit = std::numeric_limits<size_t>::max();

std::string EntryText(const platform::EntryList& list, int row) {
  return std::string(SignificantPart(list.Get(row)));
}

// A full name that the program cannot hold would be cut into another file's name: refused.
void TellNameTooLong(const std::string& file) {
  Message message;
  message.MessageLine1 = "The file's full name is too long:";
  message.MessageLine2 = platform::NameToCp437(file);
  message.MessageLine3 = "more than " + std::to_string(FileNameWidth) + " characters";
  ShowMessage(message);
}

class FileDialog {
 public:
  explicit FileDialog(FixedText& chosen_name)
      : chosen_name_(chosen_name),
        window_(platform::Centred, platform::Centred, WindowRows, WindowCols, WindowColour) {}
  // Whatever ends the dialog, the program goes on in the directory it started in.
  ~FileDialog() {
    if (!left_) platform::ChangeDirectory(StartDir);
  }

  void Run(std::string_view named, bool windows_sources);

 private:
  void Build();
  bool FillLists();  // false: the directory could not be listed and the dialog has ended
  void ChooseNamed(std::string_view named);
  bool EnterDirectoryEntry();
  void LeaveFileDialog();
  bool ChoosingKey() const {
    return platform::LastKey() == platform::KeyEnter ||
           platform::LastKey() == platform::MouseDoubleLeft;
  }

  FixedText& chosen_name_;
  FixedText MaskText{MaskWidth};
  std::string CurrentDir;
  std::string StartDir;
  platform::EntryList FileList{FileNameWidth};
  platform::EntryList DirList{FileNameWidth};
  platform::Window window_;
  int mask_field_ = 0, files_field_ = 0, dirs_field_ = 0, ok_field_ = 0, cancel_field_ = 0;
  bool left_ = false;
};

void FileDialog::Build() {
  window_.BlockFrame(SolidBlock, LowerHalfBlock, FrameColour);
  window_.Text(5, 4, "Directory:", FrameColour);

  window_.AddPrompt(3, 4, "File&name :", 1);
  window_.AddPrompt(7, FilesCol, "&Files", 3);
  window_.AddPrompt(7, DirsCol, "Directories", 4);
  mask_field_ = window_.AddEntry(3, 14, MaskWidth, MaskWidth, BindText(MaskText));
  const int dir_field =
      window_.AddDisplay(5, DirCol, DirCols, platform::BindString(CurrentDir), WindowColour);
  files_field_ = window_.AddList(8, FilesCol, ListRows, FilesCols, FileList);
  dirs_field_ = window_.AddList(8, DirsCol, ListRows, DirsCols, DirList);
  // Names are the file system's bytes, shown as the characters they are.
  for (int field : {mask_field_, dir_field, files_field_, dirs_field_}) window_.HoldsNames(field);
  for (int list : {files_field_, dirs_field_}) {
    window_.JumpByLetter(list);
    window_.WheelScrolls(list, WheelLines);
  }
  ok_field_ = window_.AddButton(10, ButtonsCol, "   &Ok   |");
  cancel_field_ = window_.AddButton(13, ButtonsCol, " &Cancel |");
}

void FileDialog::Run(std::string_view named, bool windows_sources) {
  MaskText.Clear();
  CurrentDir.clear();
  FileList.Empty();
  DirList.Empty();
  Build();
  window_.Open();
  MaskText = windows_sources ? WindowsStartMask : StartMask;
  StartDir = WithTrailingSlash(platform::CurrentDirectory());
  // The folder of the file named so far, where it can be entered.
  const NamedFile named_file = SplitNamedFile(named);
  if (!named_file.Dir.empty()) platform::ChangeDirectory(named_file.Dir);
  CurrentDir = WithTrailingSlash(platform::CurrentDirectory());
  if (!FillLists()) return;
  ChooseNamed(named_file.Leaf);

  for (;;) {
    int field = window_.Accept();
    // Esc has no meaning here: the dialog is left only through Ok or Cancel.
    if (platform::LastKey() == platform::KeyEsc) continue;
    if (field == mask_field_) {
      if (window_.FieldChanged() && !FillLists()) return;
    } else if (field == files_field_) {
      if (ChoosingKey()) {
        window_.Select(ok_field_);
        window_.PostKey(platform::KeyEnter);
      }
    } else if (field == dirs_field_) {
      if (window_.FocusField() == dirs_field_ && ChoosingKey() && !EnterDirectoryEntry()) return;
    } else if (field == ok_field_) {
      std::string file = EntryText(FileList, window_.ListRow(files_field_));
      if (file.empty() || file == SignificantPart(NoMatchEntry)) {
        window_.Select(dirs_field_);
        continue;
      }
      const std::string chosen = CurrentDir + file;
      if (chosen.size() > static_cast<size_t>(chosen_name_.Width())) {
        TellNameTooLong(file);
        continue;
      }
      chosen_name_ = chosen;
      LeaveFileDialog();
      return;
    } else if (field == cancel_field_) {
      chosen_name_.Clear();
      LeaveFileDialog();
      return;
    }
  }
}

bool FileDialog::FillLists() {
  int selected = window_.FocusField();
  FileList.Empty();
  window_.SetListRow(files_field_, 1);
  DirList.Empty();
  window_.SetListRow(dirs_field_, 1);

  auto dirs = ListDirectories(CurrentDir, NoLimit);
  if (!dirs) {
    // Nothing can be listed here: the dialog ends at once, the chosen name as it was.
    window_.RedrawAll();
    LeaveFileDialog();
    return false;
  }
  for (const std::string& dir : *dirs) {
    if (!DirList.Add(dir)) break;
  }

  // The file search can take a while on a large directory: say so meanwhile.
  FileList.Add(SearchingEntry);
  window_.Redraw(files_field_);
  platform::KeyWaiting();  // long work's way of letting the terminal show the screen now
  FileList.Empty();
  for (const std::string& file : ListFiles(CurrentDir, MaskText.View(), NoLimit)) {
    if (!FileList.Add(file)) break;
  }

  window_.SetListRow(files_field_, 1);
  window_.SetListRow(dirs_field_, 1);
  window_.RedrawAll();
  if (selected != 0) window_.Select(selected);
  return true;
}

void FileDialog::ChooseNamed(std::string_view leaf) {
  if (leaf.empty()) return;
  for (int row = 1; row <= FileList.Count(); ++row) {
    if (EntryText(FileList, row) != leaf) continue;
    window_.SetListRow(files_field_, row);
    return;
  }
}

bool FileDialog::EnterDirectoryEntry() {
  std::string entry = EntryText(DirList, window_.ListRow(dirs_field_));
  if (entry.empty()) return true;
  // A directory that cannot be entered is not reported: the listing stays where it was.
  platform::ChangeDirectory(DirectoryTarget(CurrentDir, entry));
  CurrentDir = WithTrailingSlash(platform::CurrentDirectory());
  return FillLists();
}

void FileDialog::LeaveFileDialog() {
  platform::ChangeDirectory(StartDir);
  left_ = true;
  FileList.Empty();
  DirList.Empty();
  window_.Close();
}

}  // namespace

void FileSelectionDialog(FixedText& chosen_name, std::string_view named, bool windows_sources) {
  FileDialog dialog(chosen_name);
  dialog.Run(named, windows_sources);
}

}  // namespace lymvex
