// The message shown when a report or a print could not be written anywhere, not even to the
// standard printer: the user must not believe it went out.
#pragma once

#include <string_view>

#include "platform/files/file_error.h"

namespace lymvex {

// Names the device and the error that stopped the output, as the failed operation left it.
void ShowOutputFailure(std::string_view device);
// The same message for any file the report could not be made from: what happened, the file and
// the error its last operation left.
void ShowFileFailure(std::string_view what, std::string_view file);
// The same for a failure a file kept, with the file it names.
void ShowFileFailure(std::string_view what, const platform::FileError& error);

}  // namespace lymvex
