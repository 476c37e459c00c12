// The character drawing of a window, in code page 437: its frame with the title in the top edge,
// the menu bar's captions and the toolbar under it, and every control shown at start as the
// dialect places it. A SHEET is drawn once per TAB page, each drawing showing that page's controls
// only; a control drawn later in the source wins a cell two controls claim.
#pragma once

#include <string>
#include <vector>

#include "windows/window_geometry.h"
#include "windows/window_model.h"

namespace lymvex::windows {

// More pages than this are listed, not drawn.
constexpr size_t MaxDrawings = 64;

struct WindowDrawing {
  std::string Page;  // the TAB pages it shows beyond the first drawing's ("" for the first)
  int64_t Top = 0;   // the screen row of its first line
  std::vector<std::string> Rows;  // from Top on, without blanks at their ends
  std::vector<bool> Shown;        // by control: drawn here
};

struct DrawnWindow {
  WindowLayout Layout;
  std::vector<WindowDrawing> Drawings;
  size_t PagesNotDrawn = 0;
  // The character each control is drawn with (its Id character, or the shared one); ' ' for a
  // control drawn without one.
  std::vector<char> GridChars;
};

// The grid characters come from the caller, who hands out the Id characters.
DrawnWindow DrawWindow(const WindowStructure& window, std::vector<char> grid_chars);

// The pages shown by each drawing, at most Limit of them: for every SHEET, the index of its TAB
// shown (-1 for a control that is no SHEET). Drawing 0 shows every sheet's first page; each
// further one another page. Pages counts them all.
std::vector<std::vector<int>> PageChoices(const WindowStructure& window, size_t limit,
                                          size_t& pages);

// Whether the control is drawn under the choice: not HIDE, and on the pages shown.
std::vector<bool> ShownControls(const WindowStructure& window, const std::vector<int>& choice);

}  // namespace lymvex::windows
