// Ending the program: every way out restores the terminal first. Files registered here are
// removed when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the program (exit 128 + the signal number),
// and when EndProgram ends it.
#pragma once

#include <string_view>

namespace lymvex::platform {

// Removes the files registered below, restores the terminal and ends the process with the code
// (on the headless backend it throws ProgramEnded instead, so tests see the code).
[[noreturn]] void EndProgram(int exit_code);

// Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT.
void InstallSignalHandlers();
// A file the program owns for now (the work file, a temporary report): removed on a signal, with
// the side files SQLite may leave beside it, but not one of those that is there already now. The
// path is made absolute now.
void RemoveFileOnSignal(std::string_view path);
void ForgetFileOnSignal(std::string_view path);

}  // namespace lymvex::platform
