// The message shown when a report or a print could not be written anywhere, not even to the
// standard printer: the user must not believe it went out.
#pragma once

#include <string_view>

namespace lymvex {

// Names the device and the program-wide error that stopped the output.
void ShowOutputFailure(std::string_view device);
// The same message for any file the report could not be made from: what happened, the file and
// the program-wide error.
void ShowFileFailure(std::string_view what, std::string_view file);

}  // namespace lymvex
