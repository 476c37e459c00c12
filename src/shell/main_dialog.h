// Start-up and the main dialog: the user names the source file and the Id-character option; Ok
// hands over to the report generator, Cancel or Esc ends the run.
#pragma once

#include <string_view>

#include "batch/batch_report.h"
#include "dialogs/generate_report.h"

namespace lymvex {

// Start values, display set-up, a clear screen, the main dialog with "Input file name:" holding
// source (as if the user had typed it); the report read and made as Options ask (the dialogs are
// the same whatever they ask). The program's exit code (0).
int ProgramMain(std::string_view source = {}, const ReportOptions& options = {});
// What Ok hands over to: the report generator, which a caller may wrap to watch the hand-over.
// It returns the exit code the program must end with, when it must.
using ReportStep = std::optional<int> (*)(DocumentRun& run);
// Returns after the report or after Cancel / Esc, with its window closed and the run's work file
// removed.
void MainDialog(DocumentRun& run, ReportStep report = GenerateReport);

}  // namespace lymvex
