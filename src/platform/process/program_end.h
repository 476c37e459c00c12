// Ending the program, and the one owner of its signal handlers: every way out restores the
// terminal first (the display in use installs how). The files and folders registered here are
// removed when an ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, and SIGPIPE in the batch
// command) ends the program, and when EndProgram ends it. A signal that was ignored when the
// program started (nohup's SIGHUP, a background job's SIGINT) stays ignored.
#pragma once

#include <initializer_list>
#include <span>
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

// Installs the program's handlers of the ending signals. They end the interactive program with
// exit 128 + the signal's number; the batch command ends by the signal itself (so that a script
// running it stops as for any command, EndBySignal), and by SIGPIPE too, a reader that went
// away. The first call, or the first look at IgnoredAtStart, notes which were ignored at start.
void InstallSignalHandlers(bool batch = false);
// SIGINT, SIGTERM, SIGHUP and SIGQUIT: the signals that end a run and are passed to its workers.
std::span<const int> EndingSignals();
bool IgnoredAtStart(int signal_number);

// Removes the registered files and ends the process as the signal does (SIGQUIT without the core
// dump: exit 128 + 3, as a shell shows it).
[[noreturn]] void EndBySignal(int signal_number);
// Ends the program as its handler of the signal does, even where the signal is ignored (the
// terminal gone without its hang-up reaching the program: no input can come any more).
[[noreturn]] void EndAsOnSignal(int signal_number);

// While diverted, the ending signals that were not ignored at start call `note` (a worker pool's
// parent, which passes them on and ends once its workers are reaped) instead of ending the
// program. A worker process ends the diversion it inherits, and forgets the files of its parent.
void DivertEndingSignals(void (*note)(int signal_number));
void EndDiversion();
void ForgetEveryFileOnSignal();

// A file the program owns for now (the work file, a temporary report): removed on a signal, with
// the side files SQLite may leave beside it, but not one of those that is there already now. The
// path is made absolute now.
void RemoveFileOnSignal(std::string_view path);
void ForgetFileOnSignal(std::string_view path);
// A folder of the program's own: the named files in it and then the folder are removed on a
// signal.
void RemoveFolderOnSignal(std::string_view path, std::initializer_list<std::string_view> files);
void ForgetFolderOnSignal(std::string_view path);

}  // namespace lymvex::platform
