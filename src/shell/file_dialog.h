// The file-selection dialog: browse directories for a source file. On return ChosenName holds the
// chosen file's full name, or blank when the user cancelled.
#pragma once

namespace lymvex {

void FileSelectionDialog();

}  // namespace lymvex
