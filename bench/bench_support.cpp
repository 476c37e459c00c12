#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

extern char** environ;

namespace lymvex::bench {

namespace {

using Clock = std::chrono::steady_clock;
int exit_status = 0;

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& argv) {
  ProcessRun run;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peak_bytes = static_cast<size_t>(usage.ru_maxrss) * 1024;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

void Samples::Add(const ProcessRun& run) {
  seconds.push_back(run.seconds);
  peak_bytes = std::max(peak_bytes, run.peak_bytes);
  if (run.exit_code != 0) failed = true;
}

double Samples::Best() const {
  return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end());
}

void RunRounds(const std::vector<std::vector<std::string>>& argvs, int rounds,
               std::vector<Samples>& samples) {
  samples.resize(argvs.size());
  // A round that is not counted first: it fills the page cache and the programs' own pages.
  for (const auto& argv : argvs) RunProcess(argv);
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < argvs.size(); ++i) samples[i].Add(RunProcess(argvs[i]));
  }
}

Ratio RatioOf(const Samples& program, const Samples& limit) {
  Ratio ratio;
  if (program.seconds.empty() || limit.Best() <= 0) return ratio;
  ratio.best = program.Best() / limit.Best();
  std::vector<double> ratios;
  const size_t n = std::min(program.seconds.size(), limit.seconds.size());
  for (size_t i = 0; i < n; ++i) {
    if (limit.seconds[i] > 0) ratios.push_back(program.seconds[i] / limit.seconds[i]);
  }
  if (ratios.empty()) return ratio;
  std::sort(ratios.begin(), ratios.end());
  ratio.spread = std::max(0.0, ratios[ratios.size() / 2] - ratios.front());
  return ratio;
}

void PrintRow(const std::string& what, const std::string& input, const std::string& figure,
              const std::string& limits, Ratio ratio, double goal) {
  char ratio_text[64], goal_text[64];
  std::snprintf(ratio_text, sizeof ratio_text, "%.2f (spread %.2f)", ratio.best, ratio.spread);
  const char* verdict = "";
  if (goal > 0) {
    std::snprintf(goal_text, sizeof goal_text, "at most %.3g", goal);
    if (ratio.best <= goal) {
      verdict = "met";
    } else if (ratio.best - goal <= ratio.spread) {
      verdict = "within spread";
    } else {
      verdict = "MISSED";
      exit_status = 1;
    }
  } else {
    std::snprintf(goal_text, sizeof goal_text, "-");
  }
  std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", what.c_str(), input.c_str(), figure.c_str(),
              limits.c_str(), ratio_text, goal_text, verdict);
  std::fflush(stdout);
}

int ExitStatus() {
  return exit_status;
}

void Fail(const std::string& why) {
  std::printf("FAILED: %s\n", why.c_str());
  exit_status = 1;
}

std::string Seconds(double seconds) {
  char text[32];
  if (seconds < 0.1) {
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.3f s", seconds);
  }
  return text;
}

std::string Megabytes(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

std::string MakeScratchDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern;
}

void RemoveScratchDir(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string ExecutablePath() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n <= 0 ? std::string() : std::string(path, static_cast<size_t>(n));
}

std::string BuildDir() {
  const std::string self = ExecutablePath();
  const std::string bench_dir = self.substr(0, self.rfind('/'));
  return bench_dir.substr(0, bench_dir.rfind('/'));
}

namespace {

// A SCREEN of the given number of controls on 8 columns of rows, at the end of a source.
void WriteScreen(std::ofstream& out, int controls) {
  char line[160];
  out << "Main PROCEDURE\r\nScr SCREEN WINDOW(25,80),AT(1,1),PRE(SCR)\r\n";
  for (int k = 0; k < controls; ++k) {
    const int row = k / 8 + 1, col = (k % 8) * 10 + 1;
    if (k % 2 == 0) {
      std::snprintf(line, sizeof line, "       ROW(%d,%d) STRING('Label%d')\r\n", row, col, k);
    } else {
      std::snprintf(line, sizeof line, "       ROW(%d,%d) ENTRY(@s8),USE(FLD:Field%04d)%s\r\n", row,
                    col, k, k % 3 == 0 ? ",SKIP" : "");
    }
    out << line;
  }
  out << "     .\r\n";
}

}  // namespace

void WriteSource(const std::string& path, size_t source_bytes, int controls) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  char line[160];
  size_t written = 0;
  for (int proc = 1; written < source_bytes; ++proc) {
    block.clear();
    std::snprintf(line, sizeof line, "Proc%06d PROCEDURE(LONG Id, *STRING Name)\r\n", proc);
    block += line;
    block += "Total        LONG\r\n  CODE\r\n  ! add up what the file holds\r\n";
    for (int i = 0; i < 12; ++i) {
      std::snprintf(line, sizeof line,
                    "  IF Rec:Value%02d > %d THEN Total += Rec:Value%02d; Name = 'Step %d'.\r\n", i,
                    i * 7, i, i);
      block += line;
    }
    block += "  RETURN\r\n\r\n";
    out << block;
    written += block.size();
  }
  WriteScreen(out, controls);
}

void WriteShortLineSource(const std::string& path, size_t source_bytes, int controls) {
  // What a generator writes between a procedure's header and its RETURN, a line at a time; %d
  // is the procedure's number, so that no two procedures are alike.
  static const char* const data[] = {
      "Count        LONG,AUTO                 ! rows seen so far\r\n",
      "Total        DECIMAL(11,2)             ! the sum of the rows\r\n",
      "Saved%d      STRING(30)                ! the name as read\r\n",
      "Found        BYTE(0)                   ! set when one is read\r\n",
  };
  static const char* const code[] = {
      "  ! read the orders of this customer in their turn\r\n",
      "  SET(ORD:ByCustomer, ORD:ByCustomer); Count = 0\r\n",
      "  LOOP WHILE Count < %d                ! at most so many\r\n",
      "    NEXT(Orders); IF ERRORCODE() THEN BREAK.\r\n",
      "    IF ORD:Customer <> CUS:Number THEN BREAK.\r\n",
      "    Total += ORD:Amount * ORD:Quantity - ORD:Discount\r\n",
      "    Count += 1                          ! one more row\r\n",
      "  END                                   ! of the orders\r\n",
      "  CUS:Balance = Total; PUT(Customer)    ! kept at once\r\n",
      "  IF Total > %d THEN DO ReportLimit.\r\n",
      "  ! the limit is the customer's own, or none at all\r\n",
      "  Saved%d = CUS:Name; Found = True\r\n",
      "  DISPLAY(?CUS:Balance); SELECT(?CUS:Name)\r\n",
  };
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(23);
  std::string block;
  char line[160];
  size_t written = 0;
  for (int proc = 1; written < source_bytes; ++proc) {
    block.clear();
    std::snprintf(line, sizeof line, "Upd%06d PROCEDURE(LONG Id, *STRING Name)\r\n", proc);
    block += line;
    for (const char* text : data) {
      std::snprintf(line, sizeof line, text, proc % 100);
      if (random() % 4 != 0) block += line;
    }
    block += "  CODE\r\n";
    for (int k = 0; k < 13; ++k) {
      std::snprintf(line, sizeof line, code[(random() % 8 == 0) ? 0 : k], proc);
      block += line;
    }
    // Now and then an earlier layout, kept out of the build.
    if (proc % 250 == 0) {
      block +=
          "  OMIT('**END**')\r\n"
          "OldScr       SCREEN WINDOW(8,40),PRE(OLD)\r\n"
          "               ROW(2,3) STRING('Customer:')\r\n"
          "               ROW(2,14) ENTRY(@S20),USE(CUS:Name)\r\n"
          "             .\r\n"
          "  **END**\r\n";
    }
    block += "  RETURN\r\n";
    out << block;
    written += block.size();
  }
  WriteScreen(out, controls);
}

}  // namespace lymvex::bench
