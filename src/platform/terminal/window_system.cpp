#include "platform/terminal/window_system.h"

#include <algorithm>

#include "platform/codepage/cp437.h"
#include "platform/terminal/display.h"
#include "platform/terminal/redraw.h"
#include "platform/terminal/window_system_impl.h"

namespace lymvex::platform {

namespace {

// The engine's own colour sets (the program fixes only the windows' colours).
constexpr uint8_t EntryNormal = 0x1F;
constexpr uint8_t EntryFocused = 0x1E;
constexpr uint8_t ButtonNormal = 0x30;
constexpr uint8_t ButtonHot = 0x34;
constexpr uint8_t ButtonFocused = 0x4F;
constexpr uint8_t ButtonFocusedHot = 0x4E;
constexpr uint8_t MarkFocused = 0x1F;
constexpr uint8_t ListBar = 0x1F;
constexpr uint8_t ListBarUnfocused = 0x17;
constexpr uint8_t CutAtEnd = 0xAF;    // >>: the name goes on
constexpr uint8_t CutAtStart = 0xAE;  // <<: the name began before
constexpr uint8_t ScrollUp = 0x18;
constexpr uint8_t ScrollDown = 0x19;

uint8_t HotOf(uint8_t attr) {
  return static_cast<uint8_t>((attr & 0xF0) | 0x04);
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Drops the "&" marks; the letter after the first one is the hot key.
std::string Label(std::string_view text, int& hot_pos, char& hot) {
  std::string label;
  hot_pos = -1;
  hot = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      if (hot_pos < 0) {
        hot_pos = static_cast<int>(label.size());
        hot = Upper(text[i + 1]);
      }
      continue;
    }
    label += text[i];
  }
  return label;
}

void RedrawTopWindow() {
  auto& windows = OpenWindows();
  if (windows.empty()) return;
  Window::Impl* w = windows.back();
  for (Field& f : w->fields) w->LoadShown(f);
  w->Paint();
  PresentSoon();
}

class Painter {
 public:
  Painter(Window::Impl& w) : w_(w) {}
  void Put(int row, int col, uint8_t ch, uint8_t attr) {
    if (row < 1 || row > w_.rows || col < 1 || col > w_.cols) return;
    w_.cells[(row - 1) * w_.cols + (col - 1)] = Cell{ch, TranslateColour(attr)};
  }
  void Text(int row, int col, std::string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
      Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  }
  // How a name longer than its cells is cut: plainly (an entry, which scrolls), with a mark at
  // its end (a list), or keeping its end behind a mark at its start (a folder).
  enum class Cut { Plain, MarkEnd, KeepEnd };
  // A file name (UTF-8) in width cells, from its character skip on.
  void Name(int row, int col, std::string_view utf8, int skip, int width, uint8_t attr, Cut cut) {
    std::vector<Cell> cells;
    for (size_t at = 0; at < utf8.size();) {
      char32_t ch;
      const size_t length = Utf8CharAt(utf8, at, ch);
      Cell cell{static_cast<uint8_t>(utf8[at]), TranslateColour(attr)};
      if (ch != NotACharacter && ch >= 0x80) {
        const int byte = UnicodeToCp437(ch);
        if (byte >= 0x80) {
          cell.ch = static_cast<uint8_t>(byte);
        } else {
          cell.ch = '?';
          cell.wide = ch;
        }
      }
      if (skip > 0) {
        --skip;
      } else {
        cells.push_back(cell);
      }
      at += length;
    }
    const int count = static_cast<int>(cells.size());
    if (count > width && width > 1 && cut == Cut::KeepEnd) {
      cells.erase(cells.begin(), cells.begin() + (count - width + 1));
      cells.insert(cells.begin(), Cell{CutAtStart, TranslateColour(attr)});
    } else if (count > width && width > 1 && cut == Cut::MarkEnd) {
      cells.resize(width - 1);
      cells.push_back(Cell{CutAtEnd, TranslateColour(attr)});
    }
    for (int c = 0; c < width; ++c) {
      if (row < 1 || row > w_.rows || col + c < 1 || col + c > w_.cols) continue;
      w_.cells[(row - 1) * w_.cols + (col + c - 1)] =
          c < static_cast<int>(cells.size()) ? cells[c] : Cell{' ', TranslateColour(attr)};
    }
  }
  // A text with its hot letter in another colour.
  void Label(int row, int col, std::string_view text, int hot_pos, uint8_t attr, uint8_t hot) {
    for (size_t i = 0; i < text.size(); ++i)
      Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]),
          static_cast<int>(i) == hot_pos ? hot : attr);
  }

 private:
  Window::Impl& w_;
};

std::string Fit(std::string text, int width) {
  text.resize(std::max(width, 0), ' ');
  return text;
}

}  // namespace

TextRef BindString(std::string& value) {
  return {[&value] { return value; }, [&value](std::string_view v) { value = std::string(v); }};
}

Window::Window(int row, int col, int rows, int cols, uint8_t attr)
    : impl_(std::make_unique<Impl>()) {
  Impl& w = *impl_;
  w.rows = std::max(rows, 1);
  w.cols = std::max(cols, 1);
  w.centre_row = row == Centred;
  w.centre_col = col == Centred;
  w.row = row;
  w.col = col;
  w.attr = attr;
  w.base.assign(w.rows * w.cols, Cell{' ', attr});
  w.Place();
}

Window::~Window() {
  Close();
}

void Window::Impl::Place() {
  if (centre_row) row = ScreenRows() / 2 - rows / 2 + 1;
  if (centre_col) col = ScreenCols() / 2 - cols / 2 + 1;
}

void Window::Text(int row, int col, std::string_view cp437, uint8_t attr) {
  Impl& w = *impl_;
  for (size_t i = 0; i < cp437.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (row < 1 || row > w.rows || c < 1 || c > w.cols) continue;
    w.base[(row - 1) * w.cols + (c - 1)] = Cell{static_cast<uint8_t>(cp437[i]), attr};
  }
  if (w.open) w.Paint();
}

void Window::Repeat(int row, int col, int count, uint8_t ch, uint8_t attr) {
  Text(row, col, std::string(std::max(count, 0), static_cast<char>(ch)), attr);
}

void Window::BlockFrame(uint8_t top, uint8_t bottom, uint8_t attr) {
  constexpr uint8_t SolidBlock = 0xDB;
  const int rows = impl_->rows, cols = impl_->cols;
  for (int row = 1; row <= rows; ++row) {
    Repeat(row, 1, 1, SolidBlock, attr);
    Repeat(row, cols, 1, SolidBlock, attr);
  }
  Repeat(1, 2, cols - 2, top, attr);
  Repeat(rows, 2, cols - 2, bottom, attr);
}

void Window::AddPrompt(int row, int col, std::string_view text, int target_field) {
  Prompt p;
  p.row = row;
  p.col = col;
  p.label = Label(text, p.hot_pos, p.hot);
  p.target = target_field;
  impl_->prompts.push_back(std::move(p));
}

int Window::AddDisplay(int row, int col, int width, TextRef value, uint8_t attr) {
  Field f;
  f.kind = FieldKind::Display;
  f.row = row;
  f.col = col;
  f.width = width;
  f.ref = std::move(value);
  f.attr = attr;
  impl_->fields.push_back(std::move(f));
  return static_cast<int>(impl_->fields.size());
}

int Window::AddEntry(int row, int col, int columns, int max_chars, TextRef value) {
  Field f;
  f.kind = FieldKind::Entry;
  f.row = row;
  f.col = col;
  f.width = std::max(columns, 1);
  f.max_chars = std::max(max_chars, 1);
  f.ref = std::move(value);
  impl_->fields.push_back(std::move(f));
  return static_cast<int>(impl_->fields.size());
}

int Window::AddButton(int row, int col, std::string_view text) {
  Field f;
  f.kind = FieldKind::Button;
  f.row = row;
  f.col = col;
  int hot_pos;
  char hot;
  std::string label = Label(text, hot_pos, hot);
  f.hot = hot;
  // "|" ends a row; the text after the last one (blank when it ends the text) is the last row.
  size_t start = 0, visible = 0;
  for (;;) {
    size_t bar = label.find('|', start);
    std::string line =
        label.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (hot_pos >= static_cast<int>(start) && hot_pos < static_cast<int>(start + line.size())) {
      f.hot_line = static_cast<int>(f.lines.size());
      f.hot_pos = hot_pos - static_cast<int>(start);
    }
    f.lines.push_back(line);
    visible = std::max(visible, line.size());
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  f.width = static_cast<int>(visible);
  f.height = static_cast<int>(f.lines.size());
  impl_->fields.push_back(std::move(f));
  return static_cast<int>(impl_->fields.size());
}

int Window::AddCheck(int row, int col, std::string_view text, uint8_t& value) {
  Field f;
  f.kind = FieldKind::Check;
  f.row = row;
  f.col = col;
  f.flag = &value;
  f.lines.push_back(Label(text, f.hot_pos, f.hot));
  f.width = 4 + static_cast<int>(f.lines[0].size());
  impl_->fields.push_back(std::move(f));
  return static_cast<int>(impl_->fields.size());
}

int Window::AddOption(TextRef value) {
  Field f;
  f.kind = FieldKind::Option;
  f.ref = std::move(value);
  impl_->fields.push_back(std::move(f));
  return static_cast<int>(impl_->fields.size());
}

void Window::AddChoice(int option_field, int row, int col, std::string_view text) {
  Field* f = impl_->At(option_field);
  if (f == nullptr || f->kind != FieldKind::Option) return;
  Choice c;
  c.row = row;
  c.col = col;
  char hot;
  c.label = Label(text, c.hot_pos, hot);
  f->choices.push_back(std::move(c));
  if (impl_->open) {
    impl_->LoadShown(*f);
    impl_->Paint();
  }
}

int Window::AddList(int row, int col, int rows, int cols, EntryList& entries) {
  Field f;
  f.kind = FieldKind::List;
  f.row = row;
  f.col = col;
  f.height = std::max(rows, 1);
  f.width = std::max(cols, 1);
  f.list = &entries;
  impl_->fields.push_back(std::move(f));
  return static_cast<int>(impl_->fields.size());
}

void Window::FollowDisplaySize() {
  impl_->follows_display = true;
}

std::vector<std::string> EntryCharacters(const Field& f) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < f.edit.size();) {
    char32_t ch;
    const size_t length = f.names ? Utf8CharAt(f.edit, at, ch) : 1;
    characters.push_back(f.edit.substr(at, length));
    at += length;
  }
  return characters;
}

int EntryLength(const Field& f) {
  return static_cast<int>(f.names ? EntryCharacters(f).size() : f.edit.size());
}

void Window::HoldsNames(int field) {
  if (Field* f = impl_->At(field)) f->names = true;
}

void Window::WheelScrolls(int list_field, int lines) {
  Field* f = impl_->At(list_field);
  if (f != nullptr && f->kind == FieldKind::List) f->wheel_lines = std::max(lines, 0);
}

void Window::ShowListAs(int list_field, std::function<ListLook(std::string_view entry)> look) {
  Field* f = impl_->At(list_field);
  if (f != nullptr && f->kind == FieldKind::List) f->look = std::move(look);
}

void Window::OwnKeys(int field, std::vector<int> keys) {
  if (Field* f = impl_->At(field)) f->own_keys = std::move(keys);
}

void Window::JumpByLetter(int list_field) {
  Field* f = impl_->At(list_field);
  if (f != nullptr && f->kind == FieldKind::List) f->letter_jumps = true;
}

void Window::Impl::LoadShown(Field& f) {
  switch (f.kind) {
    case FieldKind::Display:
      f.shown = f.ref.get ? f.ref.get() : std::string();
      break;
    case FieldKind::Entry: {
      std::string value = f.ref.get ? f.ref.get() : std::string();
      // A longer bound value (a path the program picked) is kept whole: the limit is for typing.
      while (!value.empty() && (value.back() == ' ' || value.back() == '\0')) value.pop_back();
      f.edit = value;
      f.at_focus = value;  // what the program put there is no change of the user's
      f.cursor = std::min(f.cursor, EntryLength(f));
      f.scroll = std::min(f.scroll, f.cursor);
      if (f.cursor - f.scroll >= f.width) f.scroll = f.cursor - f.width + 1;
      break;
    }
    case FieldKind::Option: {
      std::string value = f.ref.get ? f.ref.get() : std::string();
      while (!value.empty() && (value.back() == ' ' || value.back() == '\0')) value.pop_back();
      f.chosen = 0;
      for (size_t i = 0; i < f.choices.size(); ++i) {
        std::string label = f.choices[i].label;
        while (!label.empty() && label.back() == ' ') label.pop_back();
        if (!value.empty() && label == value) f.chosen = static_cast<int>(i) + 1;
      }
      break;
    }
    case FieldKind::List: {
      int count = f.list->Count();
      if (count == 0) {
        f.current = 0;
        f.top = 1;
      } else {
        f.current = std::clamp(f.current, 1, count);
        f.top = std::clamp(f.top, std::max(1, f.current - f.height + 1), f.current);
      }
      break;
    }
    default:
      break;
  }
}

void Window::Impl::Paint() {
  cells = base;
  for (Cell& cell : cells) cell.attr = TranslateColour(cell.attr);
  Painter p(*this);
  for (const Prompt& pr : prompts) {
    const Field* target = At(pr.target);
    if (target != nullptr && target->hidden) continue;
    p.Label(pr.row, pr.col, pr.label, pr.hot_pos, attr, HotOf(attr));
  }
  for (int n = 1; n <= static_cast<int>(fields.size()); ++n) {
    const Field& f = fields[n - 1];
    if (f.hidden) continue;
    bool focused = n == focus;
    switch (f.kind) {
      case FieldKind::Display:
        if (f.names)
          p.Name(f.row, f.col, f.shown, 0, f.width, f.attr, Painter::Cut::KeepEnd);
        else
          p.Text(f.row, f.col, Fit(f.shown, f.width), f.attr);
        break;
      case FieldKind::Entry: {
        // Only the entry being edited shows where its cursor is; any other shows its start.
        const uint8_t colour = focused ? EntryFocused : EntryNormal;
        if (f.names) {
          p.Name(f.row, f.col, f.edit, focused ? f.scroll : 0, f.width, colour,
                 Painter::Cut::Plain);
          break;
        }
        const size_t from = focused ? std::min<size_t>(f.scroll, f.edit.size()) : 0;
        p.Text(f.row, f.col, Fit(f.edit.substr(from), f.width), colour);
        break;
      }
      case FieldKind::Button:
        for (int r = 0; r < f.height; ++r)
          p.Label(f.row + r, f.col, Fit(f.lines[r], f.width), r == f.hot_line ? f.hot_pos : -1,
                  focused ? ButtonFocused : ButtonNormal, focused ? ButtonFocusedHot : ButtonHot);
        break;
      case FieldKind::Check: {
        std::string mark = *f.flag != 0 ? "[X]" : "[ ]";
        p.Text(f.row, f.col, mark, focused ? MarkFocused : attr);
        p.Text(f.row, f.col + 3, " ", attr);
        p.Label(f.row, f.col + 4, f.lines[0], f.hot_pos, attr, HotOf(attr));
        break;
      }
      case FieldKind::Option:
        for (size_t i = 0; i < f.choices.size(); ++i) {
          const Choice& c = f.choices[i];
          bool chosen = static_cast<int>(i) + 1 == f.chosen;
          std::string mark = chosen ? std::string("(\x07)") : std::string("( )");
          p.Text(c.row, c.col, mark, focused && (chosen || f.chosen == 0) ? MarkFocused : attr);
          p.Text(c.row, c.col + 3, " ", attr);
          p.Label(c.row, c.col + 4, c.label, c.hot_pos, attr, HotOf(attr));
        }
        break;
      case FieldKind::List:
        for (int r = 0; r < f.height; ++r) {
          int number = f.top + r;
          std::string text = number <= f.list->Count() ? f.list->Get(number) : std::string();
          uint8_t a = number == f.current ? (focused ? ListBar : ListBarUnfocused) : attr;
          if (f.names) {
            text.erase(text.find_last_not_of(' ') + 1);
            p.Name(f.row + r, f.col, text, 0, f.width, a, Painter::Cut::MarkEnd);
            continue;
          }
          if (!f.look || number > f.list->Count()) {
            p.Text(f.row + r, f.col, Fit(text, f.width), a);
            continue;
          }
          const ListLook look = f.look(text);
          const std::string shown = Fit(look.text, f.width);
          p.Text(f.row + r, f.col, shown, a);
          for (const auto& [from, length] : look.marks)
            for (int c = std::max(from, 0); c < std::min(from + length, f.width); ++c)
              p.Put(f.row + r, f.col + c, static_cast<uint8_t>(shown[c]), look.mark_attr);
        }
        if (f.names) {
          // Beside a list of names, marks where more of it lies above or below.
          const bool above = f.top > 1, below = f.top + f.height - 1 < f.list->Count();
          p.Put(f.row, f.col + f.width, above ? ScrollUp : ' ', attr);
          p.Put(f.row + f.height - 1, f.col + f.width, below ? ScrollDown : ' ', attr);
        }
        break;
    }
  }
}

void Window::Open() {
  Impl& w = *impl_;
  if (w.open) return;
  w.Place();
  for (Field& f : w.fields) w.LoadShown(f);
  w.focus = 0;
  w.completed = false;
  w.deferred = {};
  w.open = true;
  w.focus = w.NextSelectable(0, 1);
  if (Field* f = w.At(w.focus); f != nullptr && f->kind == FieldKind::Entry) w.Focus(w.focus);
  w.Paint();
  OpenWindows().push_back(&w);
  SetRedrawHandler(RedrawTopWindow);
}

void Window::Close() {
  if (!impl_ || !impl_->open) return;
  impl_->open = false;
  auto& windows = OpenWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), impl_.get()), windows.end());
}

bool Window::IsOpen() const {
  return impl_->open;
}

void Window::ToFront() {
  if (!impl_->open) return;
  auto& windows = OpenWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), impl_.get()), windows.end());
  windows.push_back(impl_.get());
}

int Window::FocusField() const {
  return impl_->focus;
}
bool Window::FieldChanged() const {
  return impl_->changed;
}
bool Window::Completed() const {
  return impl_->completed;
}
int Window::Row() const {
  return impl_->row;
}
int Window::Col() const {
  return impl_->col;
}

void Window::Select(int field) {
  Impl& w = *impl_;
  if (!w.Selectable(field)) return;
  w.completed = false;
  w.Focus(field);
  w.Paint();
}

void Window::Complete() {
  impl_->focus = 0;
  impl_->completed = true;
  impl_->Paint();
}

void Window::Hide(int field) {
  Impl& w = *impl_;
  Field* f = w.At(field);
  if (f == nullptr || f->hidden) return;
  f->hidden = true;
  if (w.focus == field) {
    int next = w.NextSelectable(field, 1);
    w.focus = 0;
    if (next != 0) w.Focus(next);
  }
  w.Paint();
}

void Window::Show(int field) {
  Field* f = impl_->At(field);
  if (f == nullptr || !f->hidden) return;
  f->hidden = false;
  impl_->LoadShown(*f);
  if (impl_->focus == 0 && !impl_->completed && impl_->Selectable(field)) impl_->Focus(field);
  impl_->Paint();
}

bool Window::IsHidden(int field) const {
  const Field* f = impl_->At(field);
  return f != nullptr && f->hidden;
}

void Window::Redraw(int field) {
  Field* f = impl_->At(field);
  if (f == nullptr) return;
  impl_->LoadShown(*f);
  impl_->Paint();
}

void Window::RedrawAll() {
  for (Field& f : impl_->fields) impl_->LoadShown(f);
  impl_->Paint();
}

int Window::ListRow(int list_field) const {
  const Field* f = impl_->At(list_field);
  return f != nullptr && f->kind == FieldKind::List ? f->current : 0;
}

void Window::SetListRow(int list_field, int row) {
  Field* f = impl_->At(list_field);
  if (f == nullptr || f->kind != FieldKind::List) return;
  f->current = row;
  impl_->LoadShown(*f);
  impl_->Paint();
}

int Window::ListTop(int list_field) const {
  const Field* f = impl_->At(list_field);
  return f != nullptr && f->kind == FieldKind::List ? f->top : 0;
}

void Window::SetListTop(int list_field, int top) {
  Field* f = impl_->At(list_field);
  if (f == nullptr || f->kind != FieldKind::List) return;
  f->top = top;
  impl_->LoadShown(*f);
  impl_->Paint();
}

}  // namespace lymvex::platform
