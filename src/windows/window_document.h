// One window documented: its structure as read, its drawings and its fields, what every report
// format of the Windows dialect is made from.
#pragma once

#include <vector>

#include "windows/window_drawing.h"
#include "windows/window_fields.h"
#include "windows/window_model.h"

namespace lymvex::windows {

struct DocumentedWindow {
  WindowStructure Window;
  DrawnWindow Drawn;
  std::vector<WindowField> Fields;  // the entry fields, then the display fields
};

// The Id characters start afresh for every window, as for every screen.
DocumentedWindow DocumentWindow(WindowStructure window, bool same_id);

}  // namespace lymvex::windows
