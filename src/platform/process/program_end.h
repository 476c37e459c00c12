// Ending the program: every way out restores the terminal first (the display in use installs how).
// Files registered here are removed when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the program (exit
// 128 + the signal number), and when EndProgram ends it.
#pragma once

#include <string_view>

namespace lymvex::platform {

// Removes the files registered below, then ends as the display installed: the terminal is given
// back and the process ends with the code (the tests' headless display throws ProgramEnded
// instead, so tests see the code). Without a display the process exits with the code.
[[noreturn]] void EndProgram(int exit_code);

// What a display adds to the program's end, installed when it is chosen, so that a program that
// shows nothing (the batch command) ends without the terminal's code. Restore must be safe in a
// signal handler and harmless when the terminal was never taken; End must not return.
struct ProgramEnding {
  void (*Restore)() = nullptr;
  void (*End)(int exit_code) = nullptr;
};
void SetProgramEnding(const ProgramEnding& ending);

// Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT.
void InstallSignalHandlers();
// A file the program owns for now (the work file, a temporary report): removed on a signal, with
// the side files SQLite may leave beside it, but not one of those that is there already now. The
// path is made absolute now.
void RemoveFileOnSignal(std::string_view path);
void ForgetFileOnSignal(std::string_view path);

}  // namespace lymvex::platform
