#include "shell/file_dialog.h"

#include "parser/program_globals.h"

namespace lymvex {

// Until the browser exists, the dialog answers as a cancelled one does.
void FileSelectionDialog() { ChosenName.Clear(); }

}  // namespace lymvex
