// The file-selection dialog: browse directories for a source file. On return the given name holds
// the chosen file's full name, or blank when the user cancelled; it is unchanged when the directory
// could not be listed. The working directory moves while the user browses and is back where it
// was whenever the dialog returns. Named: the source named so far; the dialog opens on its folder
// (where that can be entered) with the file chosen in the files list.
#pragma once

#include <string_view>

#include "text/fixed_text.h"

namespace lymvex {

// With windows_sources it offers the Windows dialect's sources (*.clw) first.
void FileSelectionDialog(FixedText& chosen_name, std::string_view named = {},
                         bool windows_sources = false);

}  // namespace lymvex
