#include "dialogs/destination_dialog.h"

#include "notices/message_box.h"
#include "notices/text_binding.h"
#include "parser/run.h"
#include "platform/files/file_identity.h"
#include "platform/files/keyed_file.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/window_system.h"

namespace lymvex {

namespace {

using platform::Window;

constexpr uint8_t DialogColour = 0x70;
constexpr uint8_t FrameColour = 0x74;
constexpr int NoChoiceToneHertz = 150;
constexpr int NoChoiceToneLength = 16;

void DrawFrame(Window& w) {
  w.BlockFrame(0xDB, 0xDC, FrameColour);
  // The box around the ten choices.
  w.Text(2, 3, "\xDA\xC4", DialogColour);
  w.Text(2, 5, "Destination:", DialogColour);
  w.Repeat(2, 17, 29, 0xC4, DialogColour);
  w.Text(2, 46, "\xBF", DialogColour);
  for (int row = 3; row <= 5; ++row) {
    w.Text(row, 3, "\xB3", DialogColour);
    w.Text(row, 46, "\xB3", DialogColour);
  }
  w.Text(6, 3, "\xC0", DialogColour);
  w.Repeat(6, 4, 42, 0xC4, DialogColour);
  w.Text(6, 46, "\xD9", DialogColour);
  w.Text(8, 4, "Filename:", DialogColour);
}

// A typed name that reaches the source file or the work file (which may not exist yet) would
// have the report written over it; says which, or nothing when the name is free to use.
const char* FileTheReportWouldDestroy(const Run& run, const FixedText& name) {
  if (platform::SameFile(name.View(), run.InputFileName.View())) return "its own source file.";
  for (const std::string& kept : platform::KeyedFileNames(run.ScreenFieldFile.DiskName()))
    if (platform::SamePlace(name.View(), kept)) return "the program's work file.";
  return nullptr;
}

void RefuseFile(const char* what) {
  Message message;
  message.MessageLine1 = "The report cannot be written over";
  message.MessageLine2 = what;
  message.MessageLine3 = "Please type another file name.";
  ShowMessage(message);
}

}  // namespace

void ChooseDestination(Run& run) {
  FixedText destination_choice(6);
  FixedText output_file_name(FileNameWidth);
  // Only a choice made in this call counts; ChosenName may still hold the source file's name.
  bool chosen = false;
  bool typed = false;
  // FILE was chosen or the name completed blank: the name is what Ok misses.
  bool name_missing = false;
  // The choice the dialog last acted on: the arrows move the choice shown without completing
  // the group, and Ok must not act on another one than the user sees.
  FixedText handled_choice(6);

  Window w(13, 17, 12, 48, DialogColour);
  DrawFrame(w);
  int group = w.AddOption(BindText(destination_choice));
  const char* choices[] = {"LPT1", "LPT2", "LPT3", "LPT4", "COM1",
                           "COM2", "COM3", "COM4", "FILE", "SCREEN"};
  for (int i = 0; i < 10; ++i) w.AddChoice(group, 3 + i / 4, 6 + (i % 4) * 10, choices[i]);
  // The entry scrolls: a path is taken whole, never cut to the columns shown.
  int file_entry = w.AddEntry(8, 14, 32, FileNameWidth, BindText(output_file_name));
  w.HoldsNames(file_entry);
  int ok = w.AddButton(10, 13, "  &Ok  |");
  int cancel = w.AddButton(10, 26, "  &Cancel  |");
  w.Open();

  // The group completed: FILE offers the file name entry (true), any other choice is taken.
  auto take_choice = [&] {
    handled_choice = destination_choice;
    if (destination_choice == "FILE") {
      name_missing = true;
      w.Show(file_entry);
      w.Select(file_entry);
      w.RedrawAll();
      return true;
    }
    w.Hide(file_entry);
    run.ChosenName = destination_choice;
    chosen = true;
    typed = false;
    name_missing = false;
    w.RedrawAll();
    return false;
  };

  for (;;) {
    int field = w.Accept();
    // Esc leaves as Cancel does, from any field.
    if (platform::LastKey() == platform::KeyEsc) field = cancel;
    if (field == group) {
      // Passing over the group without a choice chooses nothing.
      if (destination_choice.IsBlank()) continue;
      take_choice();
    } else if (field == file_entry) {
      run.ChosenName = output_file_name;
      // A blank name names no file: the report would go to the printer instead.
      chosen = !output_file_name.IsBlank();
      typed = chosen;
      name_missing = !chosen;
    }
    if (field == ok) {
      // A choice the arrows moved to and Ok reached by a click or a hot key: the group is
      // completed first, as Tab or Enter would have done.
      if (!destination_choice.IsBlank() && destination_choice != handled_choice && take_choice())
        continue;
      if (!chosen) {
        platform::Tone(NoChoiceToneHertz, NoChoiceToneLength);
        w.Select(name_missing ? file_entry : group);
        continue;
      }
      const char* destroyed = typed ? FileTheReportWouldDestroy(run, run.ChosenName) : nullptr;
      if (destroyed != nullptr) {
        RefuseFile(destroyed);
        chosen = typed = false;
        w.Select(file_entry);
        continue;
      }
      break;
    }
    if (field == cancel) {
      run.ChosenName = "CANCEL";
      break;
    }
  }
  w.Close();
}

}  // namespace lymvex
