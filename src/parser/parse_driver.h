// The parse driver: reads the source file in one pass, records the procedure that owns the first
// labelled SCREEN and hands every control line of that screen to the control handling. Also the
// small scanning steps that the driver and the control handling share.
#pragma once

#include "platform/files/file_error.h"

namespace lymvex {

struct Run;

enum class ParseEnd { Done, SourceFailed, WorkFileFailed };

// Expects SourceFile open at its first line and the work file open and empty; closes SourceFile
// and stores the work file's records. A source that could not be read to its end, or a record
// the work file failed to take or give back, makes the parse fail: the error state tells the
// code and names the file.
ParseEnd ParseSource(Run& run);

// The same from SourceFile's current line; Found tells whether a labelled SCREEN was found. With
// AllScreens the reading stops at the SCREEN's close and leaves the file open, so the next call
// goes on with the next screen; otherwise it reads and closes as ParseSource does.
ParseEnd ParseNextScreen(Run& run, bool& found);

// The failure a parse ended with, as the file that failed keeps it (none when it was Done): what
// is told of it, whatever other files did since.
platform::FileError ParseFailure(const Run& run, ParseEnd end);

// An OPTION or REPEAT structure opens at Pos, just after its keyword (the control handling
// scans the attributes of an OPTION).
void OpenOption(Run& run);
void OpenRepeat(Run& run);

// Reads the next source line into Text, in place, and sets LineLen (Line keeps the last line a
// handler kept); false at the end of the file or when the read fails (the source file's error
// code tells which).
bool ReadSourceLine(Run& run);

// Passes over comment lines and OMIT blocks, leaving the line to handle in Text; the end of the
// file shows in the source file's error code.
void SkipCommentLines(Run& run);

// The "(row,col)" after ROW or AT: may set CurRow and CurCol; leaves the last token in Token.
void ParseRowCol(Run& run);

}  // namespace lymvex
