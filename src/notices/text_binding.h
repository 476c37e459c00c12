// Binds a FixedText to a field of the window system: the field shows the text and an entry or
// option group assigns to it (padded or cut to its width). It lives with the first layer that
// builds windows, as the text layer knows nothing of them.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/window_system.h"
#include "text/fixed_text.h"

namespace lymvex {

inline platform::TextRef BindText(FixedText& text) {
  return {[&text] { return std::string(text.View()); },
          [&text](std::string_view value) { text = value; }};
}

}  // namespace lymvex
