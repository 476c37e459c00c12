#include "windows/window_geometry.h"

#include <algorithm>
#include <cctype>

#include "parser/pictures.h"

namespace lymvex::windows {

namespace {

constexpr int64_t ScreenColumns = 80;
constexpr int64_t ScreenRows = 25;

int64_t Clamp(int64_t value, int64_t limit) {
  return std::clamp<int64_t>(value, 0, limit);
}

// Dialog units to cells, to the nearest; at least one.
int64_t Columns(int64_t units) {
  return std::max<int64_t>(1, (units + 2) / 4);
}
int64_t Rows(int64_t units) {
  return std::max<int64_t>(1, (units + 4) / 8);
}

bool IsArea(ControlKind kind) {
  switch (kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Item:
    case ControlKind::Menu:
    case ControlKind::Line:
      return false;
    default:
      return true;
  }
}

// The width a control takes from its text or picture; 0 for one that has none.
int64_t NaturalColumns(const Control& control) {
  const int64_t text = static_cast<int64_t>(WithoutHotKey(control.Text).size());
  switch (control.Kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
      return control.Picture.empty() ? std::max<int64_t>(text, 1) : PictureCells(control.Picture);
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Combo:
      return PictureCells(control.Picture);
    case ControlKind::Button:
      return text + 2;  // its brackets
    case ControlKind::Check:
    case ControlKind::Radio:
      return text + 4;  // the mark and a blank
    default:
      return 0;
  }
}

// A box from a position and a size in dialog units; a negative size reaches back from the
// position, as the dialect's LINE does.
CellBox Cells(int64_t x, int64_t y, int64_t width_cells, int64_t height_cells) {
  return {y / 8, x / 4, height_cells, width_cells};
}

}  // namespace

int64_t PictureCells(const std::string& picture) {
  if (picture.size() < 2 || picture[0] != '@') return 1;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[1])));
  std::string known = picture;
  // Scientific pictures count as numbers, key-in patterns as patterns.
  if (letter == 'E') known[1] = 'N';
  if (letter == 'K') {
    known[1] = 'P';
    for (size_t at = 2; at < known.size(); ++at) {
      if (std::toupper(static_cast<unsigned char>(known[at])) == 'K') known[at] = 'P';
    }
  }
  return std::clamp<int64_t>(PictureWidth(known.substr(0, 255)), 1, MaxColumns);
}

std::vector<ControlArea> AreasOf(const WindowStructure& window) {
  const std::vector<Control>& controls = window.Controls;
  std::vector<ControlArea> areas(controls.size(), ControlArea::Client);
  for (size_t i = 0; i < controls.size(); ++i) {
    const int parent = controls[i].Parent;
    if (parent < 0) continue;
    areas[i] = controls[parent].Kind == ControlKind::Toolbar   ? ControlArea::Toolbar
               : controls[parent].Kind == ControlKind::Menubar ? ControlArea::Menu
                                                               : areas[parent];
  }
  return areas;
}

WindowLayout LayOut(const WindowStructure& window) {
  WindowLayout layout;
  const std::vector<Control>& controls = window.Controls;

  bool menubar = false;
  const Control* toolbar = nullptr;
  for (const Control& control : controls) {
    if (control.Kind == ControlKind::Menubar && !menubar) menubar = true;
    if (control.Kind == ControlKind::Toolbar && toolbar == nullptr) toolbar = &control;
  }
  const int64_t toolbar_rows =
      toolbar == nullptr ? 0 : (toolbar->At.Height ? Clamp(Rows(*toolbar->At.Height), 16) : 2);

  // The client area: the window's own size, or what its controls reach.
  int64_t cols = window.At.Width ? Clamp(Columns(*window.At.Width), MaxColumns - 2) : 0;
  int64_t rows = window.At.Height ? Clamp(Rows(*window.At.Height), MaxRows - 2) : 0;
  if (cols == 0 || rows == 0) {
    int64_t reach_cols = 10;
    int64_t reach_rows = 3;
    for (const Control& control : controls) {
      const int64_t x = control.At.X.value_or(0) / 4;
      const int64_t y = control.At.Y.value_or(0) / 8;
      reach_cols = std::max(
          reach_cols,
          x + std::max(NaturalColumns(control), Columns(control.At.Width.value_or(4))) + 1);
      reach_rows = std::max(reach_rows, y + Rows(control.At.Height.value_or(8)) + 1);
    }
    if (cols == 0) cols = Clamp(reach_cols, MaxColumns - 2);
    if (rows == 0) rows = Clamp(reach_rows, MaxRows - 2);
  }
  const int64_t head = (menubar ? 1 : 0) + toolbar_rows;
  rows = std::min(rows, MaxRows - 2 - head);
  const int64_t frame_cols = cols + 2;
  const int64_t frame_rows = rows + head + 2;
  const int64_t left = window.At.X && window.At.Y
                           ? Clamp(*window.At.X / 4, MaxColumns - frame_cols)
                           : std::max<int64_t>(0, (ScreenColumns - frame_cols) / 2);
  const int64_t top = window.At.X && window.At.Y
                          ? Clamp(*window.At.Y / 8, MaxRows - frame_rows)
                          : std::max<int64_t>(0, (ScreenRows - frame_rows) / 2);
  layout.Frame = {top, left, frame_rows, frame_cols};
  int64_t row = top + 1;
  if (menubar) layout.MenuRow = row++;
  if (toolbar != nullptr) {
    layout.Toolbar = {row, left + 1, toolbar_rows, cols};
    row += toolbar_rows;
  }
  layout.Client = {row, left + 1, rows, cols};

  // Each control in its area's coordinates; one without x or y goes below the control before it.
  layout.Boxes.resize(controls.size());
  const std::vector<ControlArea> areas = AreasOf(window);
  CellBox previous{0, 0, 0, 0};
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& control = controls[i];
    const CellBox& area = areas[i] == ControlArea::Toolbar ? layout.Toolbar : layout.Client;
    CellBox box;
    if (control.Kind == ControlKind::Tab && control.Parent >= 0) {
      box = layout.Boxes[control.Parent];  // a page is its sheet's area
    } else {
      const int64_t x = control.At.X ? *control.At.X : previous.Col * 4;
      const int64_t y = control.At.Y ? *control.At.Y : (previous.Row + previous.Rows) * 8;
      const int64_t natural = NaturalColumns(control);
      int64_t width = control.At.Width ? Columns(std::abs(*control.At.Width))
                      : natural > 0    ? natural
                                       : area.Cols - x / 4;
      int64_t height = control.At.Height      ? Rows(std::abs(*control.At.Height))
                       : IsArea(control.Kind) ? area.Rows - y / 8
                                              : 1;
      box = Cells(x, y, std::clamp<int64_t>(width, 1, MaxColumns),
                  std::clamp<int64_t>(height, 1, MaxRows));
      if (control.At.Width && *control.At.Width < 0) box.Col -= box.Cols - 1;
      if (control.At.Height && *control.At.Height < 0) box.Row -= box.Rows - 1;
      previous = box;
      box.Row = std::clamp<int64_t>(box.Row, -MaxRows, MaxRows) + area.Row;
      box.Col = std::clamp<int64_t>(box.Col, -MaxColumns, MaxColumns) + area.Col;
    }
    layout.Boxes[i] = box;
  }
  return layout;
}

}  // namespace lymvex::windows
