#include "windows/window_document.h"

#include <utility>

namespace lymvex::windows {

DocumentedWindow DocumentWindow(WindowStructure window, bool same_id) {
  DocumentedWindow documented;
  std::vector<char> grid = GridCharacters(window, same_id);
  documented.Drawn = DrawWindow(window, grid);
  documented.Fields =
      ListFields(window, documented.Drawn.Layout, documented.Drawn.GridChars, same_id);
  documented.Window = std::move(window);
  return documented;
}

}  // namespace lymvex::windows
