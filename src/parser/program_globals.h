// The program-wide globals that the main dialog sets and the parser, the report and the dialogs
// read: the source file and its name, the name a dialog hands back, the Id-character state, the
// work file's name and the documented procedure's name. Start values stand in the .cpp file.
#pragma once

#include <cstdint>

#include "platform/codepage/source_encoding.h"
#include "platform/files/text_file.h"
#include "text/fixed_text.h"

namespace lymvex {

// Paths that the program's own dialogs pick must fit whole, so both names hold 255 characters.
constexpr int FileNameWidth = 255;

extern FixedText InputFileName;  // the source file's name, as typed or chosen
// The documented source file: opened by the main dialog (ReadWriteDenyNone), read and closed by
// the parser; its record is the parser's current line.
extern platform::TextFile SourceFile;
extern FixedText ChosenName;  // the name a dialog hands back: a source file or a destination
extern uint8_t SameIdOption;
extern uint8_t SameIdNumeric;
extern FixedText AlphaIdCounter;    // width 1
extern FixedText NumericIdCounter;  // width 1
extern uint8_t AlphaIdAscending;
extern uint8_t NumericIdAscending;
extern FixedText WorkFileName;   // "workfile"
extern FixedText ProcedureName;  // width 32: the procedure that owns the documented SCREEN
// How the source is read, as the command line asks. The lenient reading reads hand-written
// sources as the compiler does: keywords in any case, TABs as blanks, several statements on a
// line, code lists, two-way REPEATs and display areas. AllScreens documents every labelled SCREEN
// of the file, not only the first. WindowsDialect reads the source as the language's Windows
// dialect: its WINDOW and APPLICATION structures are documented beside any SCREEN.
extern uint8_t LenientReading;
extern uint8_t AllScreens;
// The character set the source was saved in; its lines are read as code page 437.
extern platform::SourceEncoding SourceCodePage;
extern uint8_t WindowsDialect;

// Gives every global of this header, the source file and the work-file buffer their start values.
void ResetProgramGlobals();

}  // namespace lymvex
