// The command line of the batch command lymvex-report: what it was asked to document, where the
// reports go and how each one is made. To add an option: a field here and a row in its table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "batch/command_line.h"

namespace lymvex {

struct BatchOptions {
  ReportOptions Report;                        // how every source is documented
  FormChoice Form;                             // --encoding, --newline, --pages
  const ReportFormat* Format = &TextFormat();  // --format
  std::vector<std::string> Sources;            // as given; "-" is standard input
  std::string Output;                          // -o; "-" or none is standard output
  bool HasOutput = false;
  std::string Directory;  // -d: the folder of many sources' reports
  bool HasDirectory = false;
  int Jobs = 0;  // -j; 0 for the number of processors
  bool Help = false;
  bool Version = false;
};

// The options that shape the report itself, taken by both programs (the interactive one passes
// them on to its report as the batch command does).
std::vector<OptionSpec> ReportOptionSpecs(ReportOptions& report);

// Reads the command line into options; false with a one-line reason when it is not usable.
bool ReadBatchOptions(int argc, char** argv, BatchOptions& options, std::string& problem);

extern const char BatchUsage[];

}  // namespace lymvex
