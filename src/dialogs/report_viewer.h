// The report file viewer: shows the named file (nothing when the name is blank) as a
// full-screen scrolling list, and prints it to a port on request.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/fixed_text.h"

namespace lymvex {

// With a descriptor (>= 0) the report is read through it, whatever the name now leads to: a
// file this program made and writes to (a temporary report); Name is then only shown. The status
// line names the file as shown_name (the source of a report on the screen, say), or by Name when
// it is empty.
void ViewReportFile(const FixedText& name, int fd = -1, std::string_view shown_name = {});

// The most lines the viewer keeps before it reports that memory ran out (0: as many as memory
// holds); a start value of 0, given again by ResetViewer.
extern std::size_t ViewerLineLimit;
void ResetViewer();

}  // namespace lymvex
