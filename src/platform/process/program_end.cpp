#include "platform/process/program_end.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/keyed_file.h"

namespace lymvex::platform {

namespace {

// The signals that end a run as an interrupt does: Ctrl-\ (SIGQUIT) is one more way to stop it,
// and must give the terminal back and leave no file behind like the others.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Paths kept in plain arrays, so the signal handler only reads memory, looks at files and calls
// unlink. Each slot holds the file and its SQLite side files; a side file that was there when the
// file was handed over is the one to spare (with its journal in memory the work file makes none
// of its own from then on), unless another file has taken its name since.
constexpr int Slots = 8;
constexpr int Names = 4;  // the file and its three side files
struct Slot {
  char paths[Names][PATH_MAX + 16];
  bool spare[Names];
  dev_t spare_device[Names];
  ino_t spare_inode[Names];
  volatile sig_atomic_t used;
};
Slot slots[Slots];

ProgramEnding ending;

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
      for (int i = 0; i < Names; ++i) {
        struct stat info;
        if (slot.spare[i] && lstat(slot.paths[i], &info) == 0 &&
            info.st_dev == slot.spare_device[i] && info.st_ino == slot.spare_inode[i])
          continue;
        unlink(slot.paths[i]);
      }
      slot.used = 0;
    }
}

void OnSignal(int signal_number) {
  RemoveOwnedFiles();
  if (ending.Restore) ending.Restore();
  _exit(128 + signal_number);
}

}  // namespace

void EndProgram(int exit_code) {
  // Ending here skips the steps that would have removed them (a temporary report made before
  // the work file failed, say): nothing of this run is left behind.
  RemoveOwnedFiles();
  if (ending.End) ending.End(exit_code);
  std::exit(exit_code);
}

void SetProgramEnding(const ProgramEnding& chosen) {
  ending = chosen;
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
  const std::vector<std::string> names = KeyedFileNames(full);
  for (Slot& slot : slots) {
    if (slot.used) continue;
    for (int i = 0; i < Names; ++i) {
      const std::string& name = names[i];
      std::memcpy(slot.paths[i], name.c_str(), name.size() + 1);
      struct stat info {};
      slot.spare[i] = i > 0 && lstat(name.c_str(), &info) == 0;
      slot.spare_device[i] = info.st_dev;
      slot.spare_inode[i] = info.st_ino;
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
