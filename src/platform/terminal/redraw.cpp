#include "platform/terminal/redraw.h"

namespace lymvex::platform {

namespace {
RedrawHandler current_handler = nullptr;
}

void SetRedrawHandler(RedrawHandler handler) {
  current_handler = handler;
}

void RedrawOpenWindow() {
  if (current_handler != nullptr) current_handler();
}

}  // namespace lymvex::platform
