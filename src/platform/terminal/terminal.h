// The terminal backend: ncursesw shows the virtual screen and turns keys and the mouse into the
// window system's codes.
#pragma once

#include <string>

namespace lymvex::platform {

// Whether standard input and output are both an interactive terminal.
bool IsInteractiveTerminal();
// Takes the terminal over and makes it the display; false, with a one-line reason, when it cannot
// be set up or cannot show the screen (a terminal type that cannot move the cursor, as "dumb").
bool UseTerminal(std::string& why);
// Gives the terminal back as it was (harmless when it was never taken).
void RestoreTerminal();

}  // namespace lymvex::platform
