// The viewer's loading of a text file into its list of lines: the size limits of a line, the
// loading bar in the status line, and the points where the viewer draws its list and polls keys.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/viewer_navigation.h"
#include "platform/files/text_file.h"
#include "platform/lists/entry_list.h"
#include "text/fixed_text.h"

namespace lymvex {

// The longest line the viewer shows; a longer one means the file is not text.
constexpr int32_t ViewerMaxLineLength = 250;

enum class ViewerLoadEnd { EndOfFile, Stopped, LineTooLong, OutOfMemory };

struct ViewerLoad {
  FixedText Status{80};       // " Reading File: " and the bar, as it grows
  uint8_t ProgressCount = 0;  // length of the bar
  // Called when Status changed; after every line added, with the count, until it answers false
  // (it has nothing more to do); and to handle waiting keys (true: the user pressed Esc) after
  // every line until then, and after every few lines from then on. Any of them may be empty.
  std::function<void()> StatusChanged;
  std::function<bool(int lines)> LineAdded;
  std::function<bool()> StopRequested;
  ViewerPages* Pages = nullptr;  // told every line added, where given
};

// Reads the file from its current line to its end (or a read error) into Lines.
ViewerLoadEnd LoadViewerLines(platform::TextFile& file, platform::EntryList& lines,
                              ViewerLoad& load);

}  // namespace lymvex
