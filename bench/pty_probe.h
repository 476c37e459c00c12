// Timing a terminal program from outside: run it on an 80-by-25 pseudo-terminal and follow its
// output through steps, each a text to wait for, then the terminal to go quiet, then keys to send.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lymvex::bench {

struct ProbeStep {
  std::string text;    // what the output must show (counted from the previous step's keys on)
  std::string keys;    // sent once the output after the text has gone quiet
  bool settle = true;  // false: the step ends at its text, without waiting or keys
};

struct ProbeResult {
  bool ok = false;  // every step's text was seen and the program ended
  // For each step, from the start of the process: when its text was written, and when the last
  // byte before the terminal went quiet was (the frame complete).
  std::vector<double> seconds_to_text, seconds_to_quiet;
  std::vector<double> seconds_to_keys;  // when each step's keys went out
  double seconds_to_exit = 0;
  size_t peak_bytes = 0;
  int exit_code = -1;
};

// TERM xterm-256color and a UTF-8 locale; quiet means no output for quiet_seconds. Gives up
// (killing the program) after timeout_seconds.
ProbeResult ProbeTerminalProgram(const std::vector<std::string>& argv,
                                 const std::vector<ProbeStep>& steps, double quiet_seconds,
                                 double timeout_seconds);

// A trivial curses program: one line drawn, one key read, the terminal given back.
int RunTrivialCursesProgram();

}  // namespace lymvex::bench
