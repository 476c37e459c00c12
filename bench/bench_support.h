// What every benchmark shares: whole programs timed as fresh processes with their peak memory,
// the best of several runs, ratios taken run by run so that their spread shows, and each figure
// printed as a row of the results table beside its limits and its goal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lymvex::bench {

struct ProcessRun {
  double seconds = 0;     // wall time from the start of the process to its end
  size_t peak_bytes = 0;  // its peak resident memory
  int exit_code = -1;
};

// Runs argv (no shell) with standard output thrown away and waits for it.
ProcessRun RunProcess(const std::vector<std::string>& argv);

// The times of one contender over the runs of one benchmark.
struct Samples {
  std::vector<double> seconds;
  size_t peak_bytes = 0;  // the largest peak over the runs
  bool failed = false;    // a run did not end with exit code 0
  void Add(const ProcessRun& run);
  void Add(double value) { seconds.push_back(value); }
  double Best() const;
};

// Each contender run once a round, in turn, so that a drift of the machine's speed moves them
// alike; fills samples[i] for argvs[i]. A first round warms the caches and is not counted.
void RunRounds(const std::vector<std::vector<std::string>>& argvs, int rounds,
               std::vector<Samples>& samples);

// The ratio of the best runs, and the spread of the run-by-run ratios: their median less their
// smallest, so that one slow run does not widen it.
struct Ratio {
  double best = 0;
  double spread = 0;
};
Ratio RatioOf(const Samples& program, const Samples& limit);

// One row of the results table. A goal of 0 prints the figure without judging it; otherwise the
// row says "met", "missed" or, when the ratio misses by no more than the run's spread, "within
// spread". Only a clear miss counts against ExitStatus.
void PrintRow(const std::string& what, const std::string& input, const std::string& figure,
              const std::string& limits, Ratio ratio, double goal);
// 1 when any row clearly missed its goal (or a contender failed: see Fail), else 0.
int ExitStatus();
void Fail(const std::string& why);

std::string Seconds(double seconds);
std::string Megabytes(size_t bytes);

// A fresh private folder under the temporary directory, and its removal with all it holds.
std::string MakeScratchDir(const std::string& prefix);
void RemoveScratchDir(const std::string& dir);

// The full path of the running executable, and the folder that holds the built programs.
std::string ExecutablePath();
std::string BuildDir();

// Source text of procedures (code outside any SCREEN, as most lines of a real program are) of
// about source_bytes, then a SCREEN of the given number of controls on 8 columns of rows.
void WriteSource(const std::string& path, size_t source_bytes, int controls);

// Source text shaped like generated application code, of about source_bytes: procedures of about
// 20 lines of 40 to 60 bytes (local data, CODE, comments, short statements), now and then an
// earlier SCREEN kept out of the build in an OMIT block, then a SCREEN of the given number of
// controls, so that every line is read. Capitals only, so the lenient reading leaves it as is.
void WriteShortLineSource(const std::string& path, size_t source_bytes, int controls);

}  // namespace lymvex::bench
