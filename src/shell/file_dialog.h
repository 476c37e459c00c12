// The file-selection dialog: browse directories for a source file. On return ChosenName holds the
// chosen file's full name, or blank when the user cancelled; it is unchanged when the directory
// could not be listed. The working directory moves while the user browses and is back where it
// was whenever the dialog returns.
#pragma once

namespace lymvex {

void FileSelectionDialog();

}  // namespace lymvex
