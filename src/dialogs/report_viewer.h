// The report file viewer: shows the file named by ChosenName (nothing when it is blank) as a
// full-screen scrolling list, and prints it to a port on request.
#pragma once

#include <cstddef>

namespace lymvex {

void ViewReportFile();

// The most lines the viewer keeps before it reports that memory ran out (0: as many as memory
// holds); a start value of 0, given again by ResetViewer.
extern std::size_t ViewerLineLimit;
void ResetViewer();

}  // namespace lymvex
