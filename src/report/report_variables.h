// The variables of one report: the counters and device bound to the report output, the Id-column
// heading texts, and the settings the report generator prints with. Start values in the .cpp.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

extern int32_t PageNumber;      // maintained by the report output
extern uint8_t PageLine;        // lines used on the current page, maintained by the report output
extern FixedText ReportDevice;  // a port name or a file path, as wide as the names that choose it
extern FixedText IdHeading;     // width 8: "Id Char " or blank
extern FixedText IdUnderline;   // width 8: eight 0xC4 or blank
extern FixedText BlankText;     // width 1: what the blank-line band prints

extern FixedText ControlCharReplacement;  // width 1: "^"
extern uint8_t PageLimit;                 // 60 lines a page
extern FixedText PrinterType;             // width 32: "GENERIC PRINTER"

// Gives every variable above its start value (ResetReport closes a report left open first).
void ResetReportVariables();

}  // namespace lymvex
