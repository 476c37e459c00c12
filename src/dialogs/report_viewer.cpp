#include "dialogs/report_viewer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/output_failure.h"
#include "dialogs/viewer_loader.h"
#include "notices/data_file.h"
#include "notices/message_box.h"
#include "notices/text_binding.h"
#include "platform/codepage/cp437.h"
#include "platform/devices/printer_ready.h"
#include "platform/devices/report_output.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"
#include "platform/lists/entry_list.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/window_system.h"

namespace lymvex {

std::size_t ViewerLineLimit = 0;

void ResetViewer() {
  ViewerLineLimit = 0;
}

namespace {

using platform::KeyEsc;
using platform::Window;

constexpr uint8_t BackgroundColour = 0x07;
constexpr uint8_t ViewerColour = 0x70;
constexpr int64_t LargeFileSize = 153600;
constexpr int LineWidth = 255;
constexpr int PrintWidth = 80;
using Clock = std::chrono::steady_clock;
constexpr auto StatusRedrawInterval = std::chrono::milliseconds(2);

constexpr uint8_t MatchColour = 0x0E;  // yellow on black, on the bar too
constexpr uint8_t RuleChar = 0xC4;     // a page break is drawn as a rule across the list
constexpr int WheelLines = 3;
constexpr char CutMark = '\xAE';  // the start of a name cut to fit
constexpr int StatusWidth = 80;

// The keys of the viewer's own, as a user of less expects them: the search forward and back and
// its repetition, the first and the last line, and a page to go to.
constexpr int KeyF3 = platform::KeyF1 + 2;
const std::vector<int> ViewerKeys = {'/', '?', 'n', 'N', 'g', 'G', ':', KeyF3, platform::KeyCtrlF};

// The viewer's screen: the list over every row but the last three (1 to 22 on 25 lines, 1 to 47
// on 50), the Print-to group, the status line and the prompts of the search and the page sharing
// the row below it, the buttons below.
struct ViewerScreen {
  FixedText Status{StatusWidth};
  FixedText PrintDevice{4};
  platform::EntryList Lines{LineWidth, ViewerLineLimit};
  ViewerPages Pages;
  std::string Title;  // the name the status line shows
  std::string SearchMark, SearchText, PageText;
  std::string LastSearch;  // what the highlight shows and n, N and F3 find again
  bool LastForward = true;
  std::unique_ptr<Window> Background, W;
  int Rows = 0;  // the display's rows the windows are laid out for
  int List = 0, Group = 0, StatusLine = 0, Mode = 0, Print = 0, Exit = 0;
  int SearchPrompt = 0, SearchEntry = 0, PageEntry = 0;

  explicit ViewerScreen(std::string title) : Title(std::move(title)) { Build(); }

  void Build() {
    Rows = platform::ScreenRows();
    const int bar = Rows - 2, buttons = Rows - 1;
    Background = std::make_unique<Window>(1, 1, Rows, 80, BackgroundColour);
    W = std::make_unique<Window>(1, 1, Rows, 80, ViewerColour);
    W->FollowDisplaySize();
    List = W->AddList(1, 1, bar - 1, 80, Lines);
    W->AddPrompt(bar, 7, "Print to:", List + 1);
    Group = W->AddOption(BindText(PrintDevice));
    const char* printers[] = {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2"};
    for (int i = 0; i < 6; ++i) W->AddChoice(Group, bar, 17 + i * 10, printers[i]);
    StatusLine = W->AddDisplay(bar, 1, 80, BindText(Status), ViewerColour);
    Mode = W->AddButton(buttons, 4, " 25/50 &Mode |");
    Print = W->AddButton(buttons, 37, " &Print ");
    Exit = W->AddButton(buttons, 70, " E&xit |");
    SearchPrompt = W->AddDisplay(bar, 1, 1, platform::BindString(SearchMark), ViewerColour);
    SearchEntry =
        W->AddEntry(bar, 2, StatusWidth - 1, StatusWidth - 2, platform::BindString(SearchText));
    W->AddPrompt(bar, 1, "Go to page:", SearchEntry + 1);
    PageEntry = W->AddEntry(bar, 13, 8, 8, platform::BindString(PageText));
    W->WheelScrolls(List, WheelLines);
    W->ShowListAs(List, [this](std::string_view line) { return Look(line); });
    for (int field : {List, Mode, Print, Exit}) W->OwnKeys(field, ViewerKeys);
  }

  void Open() {
    Background->Open();
    W->Open();
    for (int field : {Group, SearchPrompt, SearchEntry, PageEntry}) W->Hide(field);
    OfferModeWhereAvailable();
  }

  // A page break as a rule; the last search's matches marked.
  Window::ListLook Look(std::string_view line) const {
    Window::ListLook look;
    if (IsPageBreak(line)) {
      look.text.assign(StatusWidth, static_cast<char>(RuleChar));
      return look;
    }
    look.text = line.substr(0, StatusWidth);
    if (!look.text.empty() && look.text[0] == '\f') look.text[0] = ' ';
    if (!LastSearch.empty()) look.marks = MatchesIn(look.text, LastSearch);
    look.mark_attr = MatchColour;
    return look;
  }

  // The status line while browsing: the name and, at its right, the page of the current line.
  void ShowPlace() {
    const int row = std::max(W->ListRow(List), 1);
    const std::string page = "Page " + std::to_string(Pages.PageOf(row)) + " of " +
                             std::to_string(Pages.Count(Lines.Count()));
    // A name too long for the room left keeps its end, the file's own name, behind a mark.
    const size_t room = StatusWidth - page.size() - 1 - std::string_view("Viewing: ").size();
    std::string name = Title;
    if (name.size() > room) name = CutMark + name.substr(name.size() - room + 1);
    std::string left = "Viewing: " + name;
    left.resize(StatusWidth - page.size() - 1, ' ');
    ShowStatus(left + " " + page);
  }

  // The current line moves to row, shown at the top of the list where the file goes on so far.
  void MoveTo(int row) {
    const int height = Rows - 3;
    W->SetListRow(List, row);
    W->SetListTop(List, std::min(row, std::max(1, Lines.Count() - height + 1)));
    ShowPlace();
  }

  // The search's or the page's prompt in the status line's place.
  void StartPrompt(int entry, bool forward) {
    W->Hide(StatusLine);
    if (entry == SearchEntry) {
      SearchMark = forward ? "/" : "?";
      SearchText.clear();
      W->Show(SearchPrompt);
    } else {
      PageText.clear();
    }
    LastForward = entry == SearchEntry ? forward : LastForward;
    W->Show(entry);
    W->Redraw(entry);
    W->Select(entry);
  }

  // The prompt's entry was left: with Enter its search or page, otherwise nothing.
  void EndPrompt(int entry, int key) {
    for (int field : {SearchPrompt, SearchEntry, PageEntry}) W->Hide(field);
    W->Show(StatusLine);
    // A click elsewhere keeps its target; the keys come back to the list.
    if (key != platform::MouseLeft && key != platform::MouseDoubleLeft) W->Select(List);
    ShowPlace();
    if (key != platform::KeyEnter) return;
    if (entry == PageEntry) {
      GoToPage();
    } else {
      // An empty search finds the last text again, as in less.
      if (!SearchText.empty()) LastSearch = SearchText;
      Search(LastForward);
    }
  }

  void Search(bool forward) {
    if (LastSearch.empty()) return;
    const int row = FindMatch(Lines, W->ListRow(List), LastSearch, forward);
    W->Redraw(List);  // the highlight follows the text searched
    if (row == 0) {
      ShowStatus("Not found");
      return;
    }
    MoveTo(row);
  }

  void GoToPage() {
    const int pages = Pages.Count(Lines.Count());
    int page = 0;
    const bool digits = !PageText.empty() && PageText.size() < 8 &&
                        PageText.find_first_not_of("0123456789") == std::string::npos;
    if (digits) page = std::stoi(PageText);
    if (page < 1 || page > pages) {
      ShowStatus("No such page: the pages are 1 to " + std::to_string(pages));
      return;
    }
    MoveTo(Pages.FirstLine(page));
  }

  // One of the viewer's own keys.
  void OwnKey(int key) {
    switch (key) {
      case '/':
      case platform::KeyCtrlF:
        StartPrompt(SearchEntry, true);
        break;
      case '?':
        StartPrompt(SearchEntry, false);
        break;
      case 'n':
      case KeyF3:
      case 'N':
        if (LastSearch.empty())
          StartPrompt(SearchEntry, true);
        else
          Search(key == 'N' ? !LastForward : LastForward);
        break;
      case 'g':
        MoveTo(1);
        break;
      case 'G':
        MoveTo(std::max(Lines.Count(), 1));
        break;
      case ':':
        StartPrompt(PageEntry, true);
        break;
      default:
        break;
    }
  }

  // After the display changed its rows: the windows again, laid out for the new size, on the same
  // line and field; the status line shows.
  void FitDisplay() {
    const int row = W->ListRow(List), top = W->ListTop(List), focus = W->FocusField();
    W->Close();
    Background->Close();
    Build();
    Open();
    W->SetListRow(List, row);
    W->SetListTop(List, top);
    if (focus != 0 && !W->IsHidden(focus)) W->Select(focus);
    W->RedrawAll();
    ShowPlace();
  }

  void ShowStatus(std::string_view text) {
    Status = text;
    W->Redraw(StatusLine);
  }
  // The Mode button is offered whenever the display can switch between 25 and 50 lines: a
  // terminal resized to fewer rows takes it away, and one resized back offers it again.
  void OfferModeWhereAvailable() {
    if (platform::CanShowRows(50))
      W->Show(Mode);
    else
      W->Hide(Mode);
  }
  void ShowStatusLine() {
    W->Hide(Group);
    W->Show(StatusLine);
  }
};

void ShowLineTooLong() {
  Message message;
  message.MessageLine1 = "The line length is greater than 250.";
  message.MessageLine2 = "The selected file is not an ASCII file.";
  message.MessageLine3 = "No view on this file is available.";
  ShowMessage(message);
}

void ShowOutOfMemory() {
  std::string code = std::string(NumberText(platform::ErrorCode()).View());
  Message message;
  message.MessageLine1 = "Error: " + code + " " + platform::ErrorText();
  message.MessageLine2 = "This file is too large to be read into memory.";
  message.MessageLine3 = "The entire file will not be displayed.";
  ShowMessage(message);
}

void ShowNotReady(const FixedText& device) {
  Message message;
  message.MessageLine1 = std::string(device.Clipped()) + " is not ready.";
  message.MessageLine2 = "Be sure the Printer is online and attached to";
  message.MessageLine3 = "the specified device and try again.";
  ShowMessage(message);
}

// Loads the whole file (or until Esc, a line that is too long, or memory runs out); false when
// the file is no text and the viewer must close.
bool Load(ViewerScreen& s, platform::TextFile& file) {
  bool pending = true;  // the list is drawn once a screenful is loaded, or at the end
  s.W->Hide(s.List);
  // A line takes its text and a byte for its length: no more than its bytes and line end took
  // in the file, and one more for a last line without an end.
  s.Lines.Reserve(static_cast<size_t>(file.Size()) + 1);
  ViewerLoad load;
  load.Pages = &s.Pages;
  // On a large file the bar moves thousands of times a second, but the terminal shows the
  // screen only every few tens of milliseconds: redrawing the status line at every step would
  // repaint the window for nothing, so it is redrawn at most every StatusRedrawInterval.
  Clock::time_point status_drawn{};
  load.StatusChanged = [&] {
    const Clock::time_point now = Clock::now();
    if (now - status_drawn < StatusRedrawInterval) return;
    status_drawn = now;
    s.ShowStatus(load.Status.View());
  };
  load.LineAdded = [&](int lines) {
    if (lines == platform::ScreenRows()) {
      pending = false;
      s.W->Show(s.List);
      // The first screenful is what the user waits for; the rest of the file loads behind it.
      platform::ShowScreenNow();
    }
    return pending;
  };
  load.StopRequested = [&] {
    int key = platform::KeyNone;
    while (platform::KeyWaiting()) {
      key = platform::ReadKey();
      if (!pending) s.W->Select(s.List);
      s.W->HandleKey(key);
    }
    return key == KeyEsc;
  };
  ViewerLoadEnd end = LoadViewerLines(file, s.Lines, load);
  if (end == ViewerLoadEnd::LineTooLong) {
    ShowLineTooLong();
    return false;
  }
  if (end == ViewerLoadEnd::OutOfMemory) ShowOutOfMemory();
  s.W->Show(s.List);
  s.W->Select(s.List);
  return true;
}

// Sends every line, cut to 80 characters, to the chosen printer; Esc stops it.
void PrintLines(ViewerScreen& s) {
  platform::ReportLayout layout;
  // One band a line, and no pages: no length, header or footer.
  layout.PageLength = 0;
  layout.HeaderBand = 2;
  layout.FooterBand = 3;
  layout.Heights = {0, 1, 0, 0};
  std::string current;
  layout.Render = [&](int band) {
    return band == 1 ? std::vector<std::string>{current} : std::vector<std::string>{};
  };
  platform::ReportOutput output;
  if (!output.Open(s.PrintDevice.View(), layout)) {
    ShowOutputFailure(s.PrintDevice.View());
    return;
  }
  for (int i = 1; i <= s.Lines.Count(); ++i) {
    current = s.Lines.Get(i).substr(0, PrintWidth);
    while (!current.empty() && current.back() == ' ') current.pop_back();
    output.Print(1);
    if (platform::KeyWaiting()) {
      int key = platform::ReadKey();
      s.W->HandleKey(key);
      if (key == KeyEsc) break;
    }
  }
  if (!output.Close()) ShowOutputFailure(s.PrintDevice.View());
}

bool IsViewerKey(int key) {
  return std::find(ViewerKeys.begin(), ViewerKeys.end(), key) != ViewerKeys.end();
}

void Browse(ViewerScreen& s) {
  s.ShowPlace();
  s.PrintDevice.Clear();
  for (;;) {
    s.OfferModeWhereAvailable();
    int field = s.W->Accept();
    const int key = platform::LastKey();
    bool esc = key == KeyEsc;
    // A terminal made too small for 50 lines took the display back to 25.
    if (platform::ScreenRows() != s.Rows) {
      s.FitDisplay();
      continue;
    }
    if (field == 0) continue;  // the terminal gained or lost the room for 50 lines
    if (field == s.SearchEntry || field == s.PageEntry) {
      s.EndPrompt(field, key);
    } else if (IsViewerKey(key) && field != s.Group) {
      s.OwnKey(key);
    } else if (field == s.List && !esc) {
      s.ShowPlace();  // a new current line, perhaps on another page
    } else if (field == s.Group) {
      s.ShowStatusLine();
      if (esc) {
        s.PrintDevice.Clear();
        s.W->Select(s.Exit);
      } else {
        s.W->Select(s.Print);
        s.W->PostKey(platform::KeyEnter);
      }
    } else if (esc || field == s.Exit) {
      // Esc leaves the viewer from the list and the buttons alike.
      return;
    } else if (field == s.Mode) {
      platform::SetDisplaySize(platform::ScreenRows() == 25 ? 50 : 25, 80);
      s.FitDisplay();
      s.PrintDevice.Clear();
    } else if (field == s.Print) {
      if (s.PrintDevice.IsBlank()) {
        s.W->Hide(s.StatusLine);
        s.W->Show(s.Group);
        s.W->Select(s.Group);
      } else if (!platform::PrinterReady(s.PrintDevice.View())) {
        ShowNotReady(s.PrintDevice);
        s.PrintDevice.Clear();
      } else {
        s.ShowStatus("Printing: " + s.Title);
        PrintLines(s);
        s.ShowPlace();
        s.PrintDevice.Clear();
      }
    }
  }
}

}  // namespace

void ViewReportFile(const FixedText& name, int fd, std::string_view shown_name) {
  if (name.IsBlank()) return;
  platform::TextFile file;
  if (fd >= 0) {
    file.OpenDescriptor(fd, name.Clipped());
  } else {
    file.Open(name.View(), platform::ReadOnlyDenyNone);
  }
  if (ReportFileError("Cannot Locate Selected File")) return;
  if (file.Size() > LargeFileSize) {
    Message message;
    message.MessageLine1 = "This is a large file and may take a while";
    message.MessageLine2 = "to load.  You may press the Esc key";
    message.MessageLine3 = "while the file is loading to exit.";
    ShowMessage(message);
  }

  const int saved_rows = platform::ScreenRows();
  const int saved_cols = platform::ScreenCols();
  ViewerScreen s(platform::NameToCp437(shown_name.empty() ? name.Clipped() : shown_name));
  s.Open();
  if (Load(s, file)) Browse(s);

  s.Lines.Empty();
  file.Close();
  if (platform::ScreenRows() != saved_rows || platform::ScreenCols() != saved_cols)
    platform::SetDisplaySize(saved_rows, saved_cols);
  s.W->Close();
  s.Background->Close();
}

}  // namespace lymvex
