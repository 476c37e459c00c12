// Where a window and its controls fall in the character drawing. A column is 4 horizontal dialog
// units and a row 8 vertical ones (a dialog unit is a quarter of the font's average character
// width and an eighth of its height). Empty AT parts take the dialect's defaults: a window without
// x and y is centred on the 80 by 25 screen; a control without width or height gets its natural
// size. Controls inside SHEET, TAB, GROUP and OPTION use the window's coordinates; a TOOLBAR's are
// its own, and the toolbar and menu bar stand above the window's client area.
#pragma once

#include <cstdint>
#include <vector>

#include "windows/window_model.h"

namespace lymvex::windows {

// A drawing is at most this large; what falls outside is cut off.
constexpr int64_t MaxColumns = 254;
constexpr int64_t MaxRows = 256;

struct CellBox {
  int64_t Row = 0;  // 0-based, on the screen
  int64_t Col = 0;
  int64_t Rows = 1;
  int64_t Cols = 1;
};

struct WindowLayout {
  CellBox Frame;                // the frame, its edges included
  CellBox Client;               // inside the frame, below the menu bar and the toolbar
  int64_t MenuRow = -1;         // the menu bar's row, -1 without one
  CellBox Toolbar{0, 0, 0, 0};  // the toolbar's rows, none when Rows is 0
  std::vector<CellBox> Boxes;   // one a control, on the screen
};

// Where a control stands: in the client area, the toolbar, or the menu bar's menus.
enum class ControlArea { Client, Toolbar, Menu };
std::vector<ControlArea> AreasOf(const WindowStructure& window);

// The cells of a picture ("@s20" 20, "@n9.2" 9, "@d6" 10); 1 for a picture of no known width.
int64_t PictureCells(const std::string& picture);

WindowLayout LayOut(const WindowStructure& window);

}  // namespace lymvex::windows
