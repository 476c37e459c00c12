// A folder of this process's own for files that no other run may meet (the interactive program's
// work file where the current folder cannot hold it): made with a name nobody else can have,
// readable by its owner only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lymvex::platform {

// Makes PREFIX.XXXXXX under $TMPDIR (or /tmp when that is unset, or when the folder's path would
// be longer than Limit characters); its path, or "" with the error code set. From the moment it
// exists until RemovePrivateDir, a signal that ends the program (program_end.h) deletes the named
// files of the folder and the folder itself.
std::string MakePrivateDir(std::string_view prefix, size_t limit,
                           std::initializer_list<std::string_view> files = {});

// Deletes the folder and everything in it; harmless when it is gone already. Also withdraws the
// clean-up on signals.
void RemovePrivateDir(const std::string& path);

}  // namespace lymvex::platform
