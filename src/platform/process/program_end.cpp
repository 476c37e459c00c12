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
constexpr int EndingSignalList[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int SignalLimit = 65;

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

// A folder and the files it may hold, removed in that order.
constexpr int FolderSlots = 2;
constexpr int FolderFiles = 8;
struct FolderSlot {
  char folder[PATH_MAX];
  char files[FolderFiles][PATH_MAX];
  int file_count;
  volatile sig_atomic_t used;
};
FolderSlot folder_slots[FolderSlots];

bool start_noted = false;
bool ignored_at_start[SignalLimit];
struct sigaction before_diversion[SignalLimit];
bool diverted = false;

void NoteStart() {
  if (start_noted) return;
  start_noted = true;
  auto note = [](int s) {
    struct sigaction now {};
    sigaction(s, nullptr, &now);
    ignored_at_start[s] = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
  };
  for (int s : EndingSignalList) note(s);
  note(SIGPIPE);
}

std::string Absolute(std::string_view path) {
  std::string full(path);
  if (!full.empty() && full[0] == '/') return full;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return full;
  std::string dir(cwd);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + full;
}

bool Store(char* target, size_t room, const std::string& path) {
  if (path.size() >= room) return false;
  std::memcpy(target, path.c_str(), path.size() + 1);
  return true;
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
  for (FolderSlot& slot : folder_slots)
    if (slot.used) {
      for (int i = 0; i < slot.file_count; ++i) unlink(slot.files[i]);
      rmdir(slot.folder);
      slot.used = 0;
    }
}

bool end_by_signal = false;

[[noreturn]] void OnSignal(int signal_number) {
  if (end_by_signal) EndBySignal(signal_number);
  // The interactive program's way, which the shell that started it reports alike without
  // taking the signal for its own.
  RemoveOwnedFiles();
  if (ending.Restore) ending.Restore();
  _exit(128 + signal_number);
}

void Install(int signal_number, void (*handler)(int), struct sigaction* saved) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int s : EndingSignalList) sigaddset(&action.sa_mask, s);
  sigaddset(&action.sa_mask, SIGPIPE);
  sigaction(signal_number, &action, saved);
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

void InstallSignalHandlers(bool batch) {
  NoteStart();
  end_by_signal = batch;
  for (int s : EndingSignalList)
    if (!ignored_at_start[s]) Install(s, OnSignal, nullptr);
  if (batch && !ignored_at_start[SIGPIPE]) Install(SIGPIPE, OnSignal, nullptr);
}

std::span<const int> EndingSignals() {
  return EndingSignalList;
}

bool IgnoredAtStart(int signal_number) {
  NoteStart();
  return signal_number > 0 && signal_number < SignalLimit && ignored_at_start[signal_number];
}

void EndAsOnSignal(int signal_number) {
  OnSignal(signal_number);
}

void EndBySignal(int signal_number) {
  RemoveOwnedFiles();
  if (ending.Restore) ending.Restore();
  // A quit from the keyboard is a way to stop the run, not a request for a core dump.
  if (signal_number == SIGQUIT) _exit(128 + signal_number);
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void DivertEndingSignals(void (*note)(int signal_number)) {
  NoteStart();
  for (int s : EndingSignalList)
    if (!ignored_at_start[s]) Install(s, note, &before_diversion[s]);
  diverted = true;
}

void EndDiversion() {
  if (!diverted) return;
  diverted = false;
  for (int s : EndingSignalList)
    if (!ignored_at_start[s]) sigaction(s, &before_diversion[s], nullptr);
}

void ForgetEveryFileOnSignal() {
  for (Slot& slot : slots) slot.used = 0;
  for (FolderSlot& slot : folder_slots) slot.used = 0;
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

void RemoveFolderOnSignal(std::string_view path, std::initializer_list<std::string_view> files) {
  const std::string folder = Absolute(path);
  ForgetFolderOnSignal(folder);
  for (FolderSlot& slot : folder_slots) {
    if (slot.used) continue;
    if (!Store(slot.folder, sizeof slot.folder, folder)) return;
    slot.file_count = 0;
    for (std::string_view name : files) {
      if (slot.file_count < FolderFiles && Store(slot.files[slot.file_count], sizeof slot.files[0],
                                                 folder + "/" + std::string(name))) {
        ++slot.file_count;
      }
    }
    slot.used = 1;
    return;
  }
}

void ForgetFolderOnSignal(std::string_view path) {
  const std::string folder = Absolute(path);
  for (FolderSlot& slot : folder_slots)
    if (slot.used && folder == slot.folder) slot.used = 0;
}

}  // namespace lymvex::platform
