#include "pty_probe.h"

#include <curses.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>

namespace lymvex::bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Reap(pid_t pid, ProbeResult& result, Clock::time_point start) {
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  result.seconds_to_exit = Since(start);
  result.peak_bytes = static_cast<size_t>(usage.ru_maxrss) * 1024;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProbeResult ProbeTerminalProgram(const std::vector<std::string>& argv,
                                 const std::vector<ProbeStep>& steps, double quiet_seconds,
                                 double timeout_seconds) {
  ProbeResult result;
  struct winsize size = {25, 80, 0, 0};
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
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
  std::string output;  // since the last keys were sent
  size_t step = 0;
  bool seen = false;  // the current step's text
  double last_byte = 0;
  char buffer[65536];
  while (Since(start) < timeout_seconds) {
    struct pollfd p = {master, POLLIN, 0};
    const int ready = poll(&p, 1, 1);
    if (ready > 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // the program ended and closed the terminal
      last_byte = Since(start);
      if (step < steps.size()) output.append(buffer, static_cast<size_t>(n));
    }
    if (step < steps.size() && !seen && output.find(steps[step].text) != std::string::npos) {
      seen = true;
      result.seconds_to_text.push_back(last_byte);
    }
    if (seen && !steps[step].settle) {
      result.seconds_to_quiet.push_back(last_byte);
      result.seconds_to_keys.push_back(last_byte);
      seen = false;
      ++step;
    } else if (seen && ready == 0 && Since(start) - last_byte >= quiet_seconds) {
      result.seconds_to_quiet.push_back(last_byte);
      const std::string& keys = steps[step].keys;
      if (write(master, keys.data(), keys.size()) < 0) break;
      result.seconds_to_keys.push_back(Since(start));
      output.clear();
      seen = false;
      ++step;
    }
  }
  if (Since(start) >= timeout_seconds) kill(pid, SIGKILL);
  Reap(pid, result, start);
  close(master);
  result.ok = step == steps.size() && result.exit_code == 0;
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

}  // namespace lymvex::bench
