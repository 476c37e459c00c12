// lymvex: documents the screen layout of a Clarion 3 procedure, interactively.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "parser/run.h"
#include "platform/process/file_size_limit.h"
#include "platform/process/program_end.h"
#include "platform/process/standard_descriptors.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/window_system.h"
#include "shell/main_dialog.h"
#include "text/escape_controls.h"
#include "text/version.h"

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitNoMemory = 1;

constexpr char Usage[] =
    "Usage: lymvex [OPTION]... [SOURCE]\n"
    "\n"
    "Documents the screen layout of a procedure written in Clarion 3 for DOS.\n"
    "Lymvex asks for a source file (.CLA), finds its first labelled SCREEN\n"
    "structure and prints a report of the screen and its fields to a file, a\n"
    "printer or serial port, or its own viewer. A SOURCE given here stands ready\n"
    "in \"Input file name:\", to be taken with Ok.\n"
    "\n"
    "  --lenient      read hand-written source as the compiler does: keywords in\n"
    "                 any case, TABs as blanks, statements separated by \";\",\n"
    "                 code lists such as <201,205{58},187>, REPEAT(rows,cols)\n"
    "                 with EVERY, STRING(n) areas\n"
    "  --all-screens  document every labelled SCREEN of the source, each from a\n"
    "                 new page\n"
    "  --windows      read the Windows dialect: WINDOW and APPLICATION structures\n"
    "                 too; the file dialog offers *.CLW\n"
    "  --source-encoding=ENCODING\n"
    "                 how the source is saved: cp437 (DOS, the default), cp850\n"
    "                 (DOS, Western Europe), cp1252 (Windows) or utf-8\n"
    "  -h, --help     show this text\n"
    "  --version      show the version\n"
    "\n"
    "It runs in an interactive terminal of at least 80 columns by 24 rows and\n"
    "keeps its work file \"workfile\" in the current directory while it runs\n"
    "(in a private folder under $TMPDIR where the current directory is read-only).\n"
    "The environment variable CLATMP names the directory for the temporary\n"
    "report file shown in the viewer.\n";

int UsageError(const std::string& reason) {
  std::fprintf(stderr, "lymvex: %s (lymvex --help tells more)\n",
               lymvex::EscapeControls(reason).c_str());
  return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is opened, so that no file of the run (the work file, the terminal's own
  // descriptors) becomes a standard descriptor; a closed one is then no terminal either.
  lymvex::platform::OpenClosedStandardDescriptors();
  bool help = false, version = false;
  std::vector<lymvex::OptionSpec> specs = {{"help", 'h', "", lymvex::SetsFlag(help)},
                                           {"version", 0, "", lymvex::SetsFlag(version)}};
  // The options that shape the report are the batch command's own, passed on to the report.
  lymvex::ReportOptions report;
  for (lymvex::OptionSpec& spec : lymvex::ReportOptionSpecs(report)) specs.push_back(spec);
  std::vector<std::string> sources;
  std::string problem;
  if (!lymvex::ParseCommandLine(argc, argv, specs, sources, problem)) return UsageError(problem);
  if (help) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (version) {
    std::printf("lymvex %.*s\n", static_cast<int>(lymvex::Version.size()), lymvex::Version.data());
    return 0;
  }
  if (sources.size() > 1) return UsageError("only one SOURCE file can be named");
  const std::string source = sources.empty() ? "" : sources.front();
  if (source.size() > static_cast<size_t>(lymvex::FileNameWidth)) {
    return UsageError("the SOURCE name is longer than " + std::to_string(lymvex::FileNameWidth) +
                      " characters");
  }
  if (!lymvex::platform::IsInteractiveTerminal()) {
    std::fputs("lymvex: needs an interactive terminal (standard input and output)\n", stderr);
    return ExitUsage;
  }
  std::string why;
  if (!lymvex::platform::UseTerminal(why)) {
    std::fprintf(stderr, "lymvex: %s\n", lymvex::EscapeControls(why).c_str());
    return ExitUsage;
  }
  lymvex::platform::InstallSignalHandlers();
  lymvex::platform::FailWritesBeyondFileSizeLimit();
  int code = 0;
  try {
    code = lymvex::ProgramMain(source, report);
  } catch (const std::bad_alloc&) {
    // The windows, the lists and the run are let go of by now (the run discarded its unfinished
    // report); the stop message needs little. Ending removes the work file and the temporary
    // report as an interrupt does.
    lymvex::platform::StopMessage("Not enough memory");
    lymvex::platform::EndProgram(ExitNoMemory);
  }
  lymvex::platform::RestoreTerminal();
  return code;
}
