// The window system's request to redraw every field of the open window at once.
// The window system installs the handler; without one the request does nothing.
#pragma once

namespace lymvex::platform {

using RedrawHandler = void (*)();

void SetRedrawHandler(RedrawHandler handler);
void RedrawOpenWindow();

}  // namespace lymvex::platform
