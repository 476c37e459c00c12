// lymvex: documents the screen layout of a Clarion 3 procedure, interactively.
#include <cstdio>
#include <cstring>

#include "platform/process/program_end.h"
#include "platform/terminal/terminal.h"
#include "shell/main_dialog.h"

namespace {

constexpr char Usage[] =
    "Usage: lymvex [--help | --version]\n"
    "\n"
    "Documents the screen layout of a procedure written in Clarion 3 for DOS. Lymvex asks for a\n"
    "source file (.CLA), finds its first labelled SCREEN structure and prints a report of the\n"
    "screen and its fields to a file, a printer or serial port, or its own viewer.\n"
    "\n"
    "It runs in an interactive terminal of at least 80 columns by 24 rows and keeps its work\n"
    "file \"workfile\" in the current directory while it runs. The environment variable CLATMP\n"
    "names the directory for the temporary report file shown in the viewer.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::puts("lymvex 1.0");
      return 0;
    }
    std::fputs(Usage, stderr);
    return 2;
  }
  if (!lymvex::platform::IsInteractiveTerminal()) {
    std::fputs("lymvex: needs an interactive terminal (standard input and output)\n", stderr);
    return 2;
  }
  if (!lymvex::platform::UseTerminal()) {
    std::fputs("lymvex: cannot set up this terminal (is TERM set?)\n", stderr);
    return 2;
  }
  lymvex::platform::InstallSignalHandlers();
  int code = lymvex::ProgramMain();
  lymvex::platform::RestoreTerminal();
  return code;
}
