// The file-selection dialog: browse directories for a source file. On return ChosenName holds the
// chosen file's full name, or blank when the user cancelled; it is unchanged when the directory
// could not be listed. The working directory moves while the user browses and is back where it
// was whenever the dialog returns. Named: the source named so far; the dialog opens on its folder
// (where that can be entered) with the file chosen in the files list.
#pragma once

#include <string_view>

namespace lymvex {

void FileSelectionDialog(std::string_view named = {});

}  // namespace lymvex
