// A window of the Windows dialect as its users saw it, for the HTML page: the frame with its
// title, menu bar and toolbar, and every control shown at start at its true geometry (dialog units
// at the window's font size). A SHEET's pages are a strip of tabs, one page shown at a time by
// CSS alone (a radio button for each page), no script.
#pragma once

#include <string>

#include "windows/window_document.h"

namespace lymvex {

// The mock-up's style, once a page.
extern const char WindowMockupStyle[];

struct WindowMockupParts {
  std::string Rules;   // CSS for the page's head: which controls each chosen page shows
  std::string Markup;  // the window itself
};

// One window; Number makes its page buttons' names unique on the page.
WindowMockupParts WindowMockup(const windows::DocumentedWindow& window, size_t number);

}  // namespace lymvex
