#include "platform/process/program_end.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal/display.h"
#include "platform/terminal/terminal.h"

namespace lymvex::platform {

namespace {

// The signals that end a run as an interrupt does: Ctrl-\ (SIGQUIT) is one more way to stop it,
// and must give the terminal back and leave no file behind like the others.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Paths kept in plain arrays, so the signal handler only reads memory and calls unlink.
constexpr int Slots = 8;
constexpr const char* SideFiles[] = {"", "-journal", "-wal", "-shm"};
struct Slot {
  char paths[4][PATH_MAX + 16];
  volatile sig_atomic_t used;
};
Slot slots[Slots];

std::string Absolute(std::string_view path) {
  std::string full(path);
  if (!full.empty() && full[0] == '/') return full;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return full;
  std::string dir(cwd);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + full;
}

void RemoveOwnedFiles() {
  for (Slot& slot : slots)
    if (slot.used) {
      for (const auto& path : slot.paths) unlink(path);
      slot.used = 0;
    }
}

void OnSignal(int signal_number) {
  RemoveOwnedFiles();
  RestoreTerminal();
  _exit(128 + signal_number);
}

}  // namespace

void EndProgram(int exit_code) {
  // Ending here skips the steps that would have removed them (a temporary report made before
  // the work file failed, say): nothing of this run is left behind.
  RemoveOwnedFiles();
  CurrentDisplay().End(exit_code);
  std::abort();  // End never returns
}

void InstallSignalHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : EndingSignals) sigaddset(&action.sa_mask, s);
  for (int s : EndingSignals) sigaction(s, &action, nullptr);
}

void RemoveFileOnSignal(std::string_view path) {
  std::string full = Absolute(path);
  if (full.size() > PATH_MAX) return;
  ForgetFileOnSignal(full);
  for (Slot& slot : slots) {
    if (slot.used) continue;
    for (int i = 0; i < 4; ++i) {
      std::string side = full + SideFiles[i];
      std::memcpy(slot.paths[i], side.c_str(), side.size() + 1);
    }
    slot.used = 1;
    return;
  }
}

void ForgetFileOnSignal(std::string_view path) {
  std::string full = Absolute(path);
  for (Slot& slot : slots)
    if (slot.used && full == slot.paths[0]) slot.used = 0;
}

}  // namespace lymvex::platform
