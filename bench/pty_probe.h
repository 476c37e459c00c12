// Timing a terminal program from outside, for the start-up benchmark: run it on a pseudo-terminal
// of a given size and measure until its output shows a text.
#pragma once

#include <string>
#include <vector>

namespace lymvex::platform {

struct ProbeResult {
  bool ok = false;
  double seconds_to_text = 0;  // from the start of the process until the text was written
  double seconds_to_exit = 0;  // until it ended after the keys were sent
  int exit_code = -1;
};

// Starts argv on an 80-by-25 pseudo-terminal (TERM xterm-256color, a UTF-8 locale), waits for the
// text in its output, sends the keys and waits for the end; gives up after timeout_seconds.
ProbeResult ProbeTerminalProgram(const std::vector<std::string>& argv, const std::string& text,
                                 const std::string& keys, double timeout_seconds);

// A trivial curses program: one line drawn, one key read, the terminal given back.
int RunTrivialCursesProgram();

// The full path of the running executable.
std::string ExecutablePath();

}  // namespace lymvex::platform
