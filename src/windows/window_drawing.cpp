#include "windows/window_drawing.h"

#include <algorithm>
#include <string_view>

namespace lymvex::windows {

namespace {

// Code page 437's box characters: corners top left, top right, bottom left, bottom right, then
// horizontal and vertical.
struct BoxChars {
  char TopLeft, TopRight, BottomLeft, BottomRight, Across, Down;
};
constexpr BoxChars DoubleLine{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
constexpr BoxChars SingleLine{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr char LightShade = '\xB0';
constexpr char MediumShade = '\xB1';
constexpr char PageOpen = '\xAF';  // the page shown, between its marks in the row of tabs
constexpr char PageClose = '\xAE';

bool Inside(const CellBox& box, int64_t row, int64_t col) {
  return row >= box.Row && row < box.Row + box.Rows && col >= box.Col && col < box.Col + box.Cols;
}

class Canvas {
 public:
  Canvas(const CellBox& frame)
      : top_(frame.Row), rows_(frame.Rows, std::string(frame.Col + frame.Cols, ' ')) {}

  void Put(int64_t row, int64_t col, std::string_view text, const CellBox& clip) {
    for (size_t i = 0; i < text.size(); ++i) Set(row, col + static_cast<int64_t>(i), text[i], clip);
  }
  void Fill(const CellBox& box, char ch, const CellBox& clip) {
    for (int64_t row = box.Row; row < box.Row + box.Rows; ++row) {
      if (row < clip.Row || row >= clip.Row + clip.Rows) continue;
      for (int64_t col = box.Col; col < box.Col + box.Cols; ++col) Set(row, col, ch, clip);
    }
  }
  void Frame(const CellBox& box, const BoxChars& chars, std::string_view caption,
             const CellBox& clip) {
    const int64_t right = box.Col + box.Cols - 1;
    const int64_t bottom = box.Row + box.Rows - 1;
    for (int64_t col = box.Col; col <= right; ++col) {
      Set(box.Row, col, chars.Across, clip);
      if (bottom > box.Row) Set(bottom, col, chars.Across, clip);
    }
    for (int64_t row = box.Row + 1; row < bottom; ++row) {
      Set(row, box.Col, chars.Down, clip);
      Set(row, right, chars.Down, clip);
    }
    if (box.Cols > 1) {
      Set(box.Row, box.Col, bottom > box.Row ? chars.TopLeft : chars.Across, clip);
      Set(box.Row, right, bottom > box.Row ? chars.TopRight : chars.Across, clip);
      if (bottom > box.Row) {
        Set(bottom, box.Col, chars.BottomLeft, clip);
        Set(bottom, right, chars.BottomRight, clip);
      }
    }
    if (!caption.empty() && box.Cols > 2) {
      const std::string shown = " " + std::string(caption) + " ";
      Put(box.Row, box.Col + 1,
          std::string_view(shown).substr(0, static_cast<size_t>(box.Cols - 2)), clip);
    }
  }

  std::vector<std::string> Rows() {
    for (std::string& row : rows_) {
      const size_t end = row.find_last_not_of(' ');
      row.resize(end == std::string::npos ? 0 : end + 1);
    }
    return std::move(rows_);
  }

 private:
  void Set(int64_t row, int64_t col, char ch, const CellBox& clip) {
    if (!Inside(clip, row, col)) return;
    const int64_t at = row - top_;
    if (at < 0 || at >= static_cast<int64_t>(rows_.size())) return;
    if (col < 0 || col >= static_cast<int64_t>(rows_[at].size())) return;
    rows_[at][col] = ch;
  }

  int64_t top_;
  std::vector<std::string> rows_;
};

std::string Shown(const Control& control) {
  return WithoutHotKey(control.Text);
}

// Text cut to the box's width.
std::string_view Cut(std::string_view text, const CellBox& box) {
  return text.substr(0, static_cast<size_t>(std::max<int64_t>(box.Cols, 0)));
}

std::vector<std::vector<int>> TabsBySheet(const WindowStructure& window) {
  std::vector<std::vector<int>> tabs(window.Controls.size());
  for (size_t i = 0; i < window.Controls.size(); ++i) {
    const Control& control = window.Controls[i];
    if (control.Kind == ControlKind::Tab && control.Parent >= 0 &&
        (control.Attributes & Hide) == 0) {
      tabs[control.Parent].push_back(static_cast<int>(i));
    }
  }
  return tabs;
}

void DrawSheet(Canvas& canvas, const WindowStructure& window, const std::vector<int>& tabs,
               const CellBox& box, int chosen, const CellBox& clip) {
  std::string strip;
  for (const int tab : tabs) {
    const std::string caption = Shown(window.Controls[tab]);
    strip += tab == chosen ? PageOpen + caption + PageClose : " " + caption + " ";
  }
  canvas.Put(box.Row, box.Col + 1, Cut(strip, {0, 0, 1, box.Cols - 1}), clip);
  if (box.Rows >= 2)
    canvas.Frame({box.Row + 1, box.Col, box.Rows - 1, box.Cols}, SingleLine, "", clip);
}

// The column headings from Col on the row, each cut to its column.
void DrawHeadings(Canvas& canvas, const Control& control, const CellBox& row, const CellBox& clip) {
  int64_t col = row.Col;
  for (const FormatColumn& column : control.Columns) {
    const int64_t cells = (std::min<int64_t>(column.Width, MaxColumns * 4) + 2) / 4;
    if (cells <= 0) continue;
    const CellBox cell{row.Row, col, 1,
                       std::min(std::max<int64_t>(cells - 1, 1), row.Col + row.Cols - col)};
    canvas.Put(row.Row, col, Cut(WithoutHotKey(column.Heading), cell), clip);
    col += cells;
    if (col >= row.Col + row.Cols) break;
  }
}

// A list with room for a frame is one, its headings on the first row inside; a lower one (a
// drop list) is its row of headings, or a shaded row without them.
void DrawList(Canvas& canvas, const Control& control, const CellBox& box, const CellBox& clip) {
  if (box.Rows >= 3) {
    canvas.Frame(box, SingleLine, "", clip);
    DrawHeadings(canvas, control, {box.Row + 1, box.Col + 1, 1, box.Cols - 2}, clip);
    return;
  }
  canvas.Fill(box, MediumShade, clip);
  DrawHeadings(canvas, control, {box.Row, box.Col, 1, box.Cols}, clip);
}

// What a page's drawing needs beside the window: its layout, each control's grid character, area
// and TAB pages.
struct Drawing {
  const WindowStructure& Window;
  const WindowLayout& Layout;
  const std::vector<char>& Grid;
  const std::vector<ControlArea>& Areas;
  const std::vector<std::vector<int>>& Tabs;
};

void DrawControl(Canvas& canvas, const Drawing& drawing, int index, int chosen_tab,
                 const CellBox& clip) {
  const WindowStructure& window = drawing.Window;
  const CellBox& box = drawing.Layout.Boxes[index];
  const char grid = drawing.Grid[index];
  const Control& control = window.Controls[index];
  const int64_t middle = box.Row + (box.Rows - 1) / 2;
  switch (control.Kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
      if (!control.Picture.empty()) {
        canvas.Fill({box.Row, box.Col, 1, box.Cols}, grid, clip);
      } else {
        canvas.Put(box.Row, box.Col, Cut(Shown(control), box), clip);
      }
      break;
    case ControlKind::Entry:
    case ControlKind::Spin:
      canvas.Fill({box.Row, box.Col, 1, box.Cols}, grid, clip);
      break;
    case ControlKind::Combo:
    case ControlKind::Text:
      canvas.Fill(box, grid, clip);
      break;
    case ControlKind::Button: {
      const std::string text = Shown(control);
      const int64_t room = std::max<int64_t>(box.Cols - 2, 0);
      const std::string_view cut = std::string_view(text).substr(0, static_cast<size_t>(room));
      std::string shown(static_cast<size_t>(room), ' ');
      shown.replace(static_cast<size_t>((room - static_cast<int64_t>(cut.size())) / 2), cut.size(),
                    cut);
      canvas.Put(middle, box.Col, "[" + shown + "]", clip);
      break;
    }
    case ControlKind::Check:
      canvas.Put(box.Row, box.Col, Cut("[ ] " + Shown(control), box), clip);
      break;
    case ControlKind::Radio:
      canvas.Put(box.Row, box.Col, Cut("( ) " + Shown(control), box), clip);
      break;
    case ControlKind::Option:
    case ControlKind::Group:
      canvas.Frame(box, SingleLine, Shown(control), clip);
      break;
    case ControlKind::Box:
    case ControlKind::Panel:
      canvas.Frame(box, SingleLine, "", clip);
      break;
    case ControlKind::Line: {
      const int64_t width = std::abs(control.At.Width.value_or(0));
      const int64_t height = std::abs(control.At.Height.value_or(0));
      if (width >= height) {
        canvas.Fill({box.Row, box.Col, 1, box.Cols}, SingleLine.Across, clip);
      } else {
        canvas.Fill({box.Row, box.Col, box.Rows, 1}, SingleLine.Down, clip);
      }
      break;
    }
    case ControlKind::Sheet:
      DrawSheet(canvas, window, drawing.Tabs[index], box, chosen_tab, clip);
      break;
    case ControlKind::List:
      DrawList(canvas, control, box, clip);
      break;
    case ControlKind::Image:
      canvas.Fill(box, LightShade, clip);
      canvas.Put(box.Row, box.Col, Cut(control.File, box), clip);
      break;
    case ControlKind::Tab:
    case ControlKind::Menubar:
    case ControlKind::Menu:
    case ControlKind::Item:
    case ControlKind::Toolbar:
      break;
    default:  // REGION, PROGRESS, OLE, SLIDER, ELLIPSE and the rest: a labelled area
      canvas.Fill(box, MediumShade, clip);
      canvas.Put(box.Row, box.Col, Cut(control.Keyword, box), clip);
  }
}

std::vector<std::string> DrawPage(const Drawing& drawing, const std::vector<int>& choice) {
  const WindowStructure& window = drawing.Window;
  const WindowLayout& layout = drawing.Layout;
  Canvas canvas(layout.Frame);
  canvas.Frame(layout.Frame, DoubleLine, window.Title, layout.Frame);
  const std::vector<bool> shown = ShownControls(window, choice);
  const CellBox inside{layout.Frame.Row + 1, layout.Frame.Col + 1, layout.Frame.Rows - 2,
                       layout.Frame.Cols - 2};
  std::string captions;
  for (size_t i = 0; i < window.Controls.size(); ++i) {
    if (!shown[i]) continue;
    const Control& control = window.Controls[i];
    switch (drawing.Areas[i]) {
      case ControlArea::Menu:
        if (window.Controls[control.Parent].Kind == ControlKind::Menubar) {
          captions += " " + Shown(control) + " ";
        }
        break;
      case ControlArea::Toolbar:
        DrawControl(canvas, drawing, static_cast<int>(i), choice[i], layout.Toolbar);
        break;
      case ControlArea::Client:
        DrawControl(canvas, drawing, static_cast<int>(i), choice[i], layout.Client);
    }
  }
  if (layout.MenuRow >= 0) canvas.Put(layout.MenuRow, inside.Col, captions, inside);
  return canvas.Rows();
}

}  // namespace

std::vector<bool> ShownControls(const WindowStructure& window, const std::vector<int>& choice) {
  const std::vector<Control>& controls = window.Controls;
  std::vector<bool> shown(controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& control = controls[i];
    bool visible = (control.Attributes & Hide) == 0;
    if (control.Parent >= 0) {
      visible = visible && shown[control.Parent];
      if (control.Kind == ControlKind::Tab) {
        visible = visible && choice[control.Parent] == static_cast<int>(i);
      }
    }
    shown[i] = visible;
  }
  return shown;
}

std::vector<std::vector<int>> PageChoices(const WindowStructure& window, size_t limit,
                                          size_t& pages) {
  const std::vector<Control>& controls = window.Controls;
  const std::vector<std::vector<int>> tabs = TabsBySheet(window);
  std::vector<int> first(controls.size(), -1);
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!tabs[i].empty()) first[i] = tabs[i].front();
  }
  std::vector<std::vector<int>> choices{first};
  pages = 1;
  for (size_t sheet = 0; sheet < controls.size(); ++sheet) {
    for (size_t t = 1; t < tabs[sheet].size(); ++t) {
      if (++pages > limit) continue;
      std::vector<int> choice = first;
      choice[sheet] = tabs[sheet][t];
      // The pages that hold the sheet are shown with it.
      for (int at = static_cast<int>(sheet); controls[at].Parent >= 0; at = controls[at].Parent) {
        const Control& parent = controls[controls[at].Parent];
        if (parent.Kind == ControlKind::Tab && parent.Parent >= 0) {
          choice[parent.Parent] = controls[at].Parent;
        }
      }
      choices.push_back(std::move(choice));
    }
  }
  return choices;
}

DrawnWindow DrawWindow(const WindowStructure& window, std::vector<char> grid_chars) {
  DrawnWindow drawn;
  drawn.Layout = LayOut(window);
  drawn.GridChars = std::move(grid_chars);
  drawn.GridChars.resize(window.Controls.size(), ' ');
  // Drawings beyond a few million cells are no picture anyone reads.
  const int64_t cells =
      drawn.Layout.Frame.Rows * (drawn.Layout.Frame.Col + drawn.Layout.Frame.Cols);
  const size_t limit = std::clamp<size_t>(
      static_cast<size_t>(4'000'000 / std::max<int64_t>(cells, 1)), 1, MaxDrawings);
  size_t pages = 0;
  const std::vector<std::vector<int>> choices = PageChoices(window, limit, pages);
  drawn.PagesNotDrawn = pages - choices.size();
  const std::vector<ControlArea> areas = AreasOf(window);
  const std::vector<std::vector<int>> tabs = TabsBySheet(window);
  const Drawing page{window, drawn.Layout, drawn.GridChars, areas, tabs};
  for (size_t k = 0; k < choices.size(); ++k) {
    WindowDrawing drawing;
    drawing.Top = drawn.Layout.Frame.Row + static_cast<int64_t>(k) * (drawn.Layout.Frame.Rows + 1);
    drawing.Rows = DrawPage(page, choices[k]);
    drawing.Shown = ShownControls(window, choices[k]);
    // The page a drawing is for: the last tab it shows that the first drawing does not.
    for (size_t i = 0; i < choices[k].size(); ++i) {
      if (choices[k][i] >= 0 && (k == 0 || choices[k][i] != choices[0][i])) {
        drawing.Page = WithoutHotKey(window.Controls[choices[k][i]].Text);
        if (k == 0) break;
      }
    }
    drawn.Drawings.push_back(std::move(drawing));
  }
  return drawn;
}

}  // namespace lymvex::windows
