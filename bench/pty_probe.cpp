#include "pty_probe.h"

#include <curses.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>

namespace lymvex::platform {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

ProbeResult ProbeTerminalProgram(const std::vector<std::string>& argv, const std::string& text,
                                 const std::string& keys, double timeout_seconds) {
  ProbeResult result;
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  Clock::time_point start = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return result;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  std::string output;
  bool seen = false;
  char buffer[65536];
  while (Since(start) < timeout_seconds) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 10) > 0) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) output.append(buffer, static_cast<size_t>(n));
      if (n <= 0 && seen) {
        // The program ended and closed the terminal.
        int status;
        waitpid(pid, &status, 0);
        result.seconds_to_exit = Since(start);
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.ok = true;
        close(master);
        return result;
      }
      if (n <= 0) break;
    }
    if (!seen && output.find(text) != std::string::npos) {
      seen = true;
      result.seconds_to_text = Since(start);
      if (write(master, keys.data(), keys.size()) < 0) break;
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      result.seconds_to_exit = Since(start);
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      result.ok = seen;
      close(master);
      return result;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return result;
}

int RunTrivialCursesProgram() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  mvaddstr(0, 0, "Trivial 1.0");
  refresh();
  getch();
  endwin();
  return 0;
}

std::string ExecutablePath() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n <= 0 ? std::string() : std::string(path, static_cast<size_t>(n));
}

}  // namespace lymvex::platform
