// DocumentRun: one documentation from the source to the report, handed by reference through the
// parser (as its Run) and the report: beside the parser's run, the report's variables (the
// counters and device bound to the report output, the Id-column heading texts, the settings the
// report prints with) and the report output itself. A fresh run starts every variable at its
// start value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "parser/run.h"
#include "platform/devices/report_output.h"
#include "text/fixed_text.h"

namespace lymvex {

struct DocumentRun : Run {
  using Run::Run;
  // A report still open when its run ends was never finished (an exception left the run): it
  // goes, so that nothing partial passes for a report.
  ~DocumentRun() { Report.Discard(); }

  int32_t PageNumber = 0;  // maintained by the report output
  uint8_t PageLine = 0;    // lines used on the current page, maintained by the report output
  FixedText ReportDevice{FileNameWidth};  // a port name or a file path, as wide as the names
  FixedText IdHeading{8};                 // "Id Char " or blank
  FixedText IdUnderline{8};               // eight 0xC4 or blank
  FixedText BlankText{1, " "};            // what the blank-line band prints
  FixedText ControlCharReplacement{1, "^"};
  uint8_t PageLimit = 60;  // lines a page
  FixedText PrinterType{32, "GENERIC PRINTER"};
  platform::ReportOutput Report;
  std::optional<std::string> PrintedLine;  // the line PrintRecord or PrintNote prints
};

}  // namespace lymvex
