#include "parser/program_globals.h"

namespace lymvex {

namespace {
constexpr int IdCharWidth = 1;
constexpr int WorkFileNameWidth = 64;
constexpr int ProcedureNameWidth = 32;
constexpr std::string_view StartWorkFileName = "workfile";
}  // namespace

FixedText InputFileName{FileNameWidth};
platform::TextFile SourceFile;
FixedText ChosenName{FileNameWidth};
uint8_t SameIdOption = 0;
uint8_t SameIdNumeric = 0;
FixedText AlphaIdCounter{IdCharWidth};
FixedText NumericIdCounter{IdCharWidth};
uint8_t AlphaIdAscending = 0;
uint8_t NumericIdAscending = 0;
FixedText WorkFileName{WorkFileNameWidth, StartWorkFileName};
FixedText ProcedureName{ProcedureNameWidth};
uint8_t LenientReading = 0;
uint8_t AllScreens = 0;
platform::SourceEncoding SourceCodePage = platform::SourceEncoding::Cp437;
uint8_t WindowsDialect = 0;

void ResetProgramGlobals() {
  InputFileName.Clear();
  SourceFile.Close();
  SourceFile.BlankRecord();
  ChosenName.Clear();
  SameIdOption = 0;
  SameIdNumeric = 0;
  AlphaIdCounter.Clear();
  NumericIdCounter.Clear();
  AlphaIdAscending = 0;
  NumericIdAscending = 0;
  WorkFileName = StartWorkFileName;
  ProcedureName.Clear();
  LenientReading = 0;
  AllScreens = 0;
  SourceCodePage = platform::SourceEncoding::Cp437;
  WindowsDialect = 0;
}

}  // namespace lymvex
