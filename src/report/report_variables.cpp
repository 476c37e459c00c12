#include "report/report_variables.h"

#include "parser/program_globals.h"

namespace lymvex {

namespace {
constexpr int IdColumnWidth = 8;
constexpr int PrinterTypeWidth = 32;
constexpr std::string_view StartBlankText = " ";
constexpr std::string_view StartControlCharReplacement = "^";
constexpr uint8_t StartPageLimit = 60;
constexpr std::string_view StartPrinterType = "GENERIC PRINTER";
}  // namespace

int32_t PageNumber = 0;
uint8_t PageLine = 0;
FixedText ReportDevice{FileNameWidth};
FixedText IdHeading{IdColumnWidth};
FixedText IdUnderline{IdColumnWidth};
FixedText BlankText{1, StartBlankText};
FixedText ControlCharReplacement{1, StartControlCharReplacement};
uint8_t PageLimit = StartPageLimit;
FixedText PrinterType{PrinterTypeWidth, StartPrinterType};

void ResetReportVariables() {
  PageNumber = 0;
  PageLine = 0;
  ReportDevice.Clear();
  IdHeading.Clear();
  IdUnderline.Clear();
  BlankText = StartBlankText;
  ControlCharReplacement = StartControlCharReplacement;
  PageLimit = StartPageLimit;
  PrinterType = StartPrinterType;
}

}  // namespace lymvex
