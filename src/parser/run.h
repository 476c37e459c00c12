// Run: the state of one documentation as far as the parser goes, handed by reference to every step
// of the parse and on to the report: how the source is read, the source file, the work file, the
// Id counters, the documented procedure's name and the parser's own state. A fresh run is a
// freshly made value; nothing of one run outlives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/first_words.h"
#include "parser/parser_state.h"
#include "parser/work_file.h"
#include "platform/codepage/source_encoding.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"
#include "text/fixed_text.h"
#include "text/spinner.h"

namespace lymvex {

// Paths that the program's own dialogs pick must fit whole, so both names hold 255 characters.
constexpr int FileNameWidth = 255;

// A second reader of the source riding along with the parse, in the same pass: every line the
// parse reads or passes over is Looked at, once and in order, as the parse has it, with what the
// parse's own look found of its first words. While the reader sets a sieve, a line whose first
// words it turns away is only counted (Passed, handed over with the next line it Sees); false
// ends the reading there, as the end of the file would.
class LineWatcher {
 public:
  // Inline, as it runs for every line of the source.
  [[gnu::always_inline]] bool Look(std::string_view line, FirstWordsFound found = {}) {
    if (sieve_ && !FirstWordMayMatter(*sieve_, line, found)) {
      ++passed_;
      return true;
    }
    return See(line, found);
  }
  // For a reader that asks the sieve itself of the lines it passes over, and Looks only at those
  // it cannot settle: the sieve of the moment (none: every line is to be Looked at), and the lines
  // it turned away since the last Look.
  const FirstWordSieve* Sieve() const { return sieve_; }
  void Passed(uint64_t lines) { passed_ += lines; }
  // Look for a line the parse found to be a procedure's header, one statement of its own as the
  // lenient reading finds it (no ";"): the keyword after its label (where found.LabelEnd tells,
  // when it does) stands from word to word_end, passing NULs among the blanks; no sieve is asked.
  // A reader may take it as a header without looking again.
  bool LookAtHeader(std::string_view line, FirstWordsFound found, size_t word, size_t word_end) {
    return SeeHeader(line, found, word, word_end);
  }

 protected:
  ~LineWatcher() = default;
  virtual bool See(std::string_view line, FirstWordsFound found) = 0;
  virtual bool SeeHeader(std::string_view line, FirstWordsFound found, size_t /*word*/,
                         size_t /*word_end*/) {
    return See(line, found);
  }

  const FirstWordSieve* sieve_ = nullptr;
  uint64_t passed_ = 0;  // since the last line seen
};

struct Run {
  // The work file is the caller's: a program may keep one for every run it makes.
  explicit Run(KeyedWorkFile& work_file) : ScreenFieldFile(work_file) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  FixedText InputFileName{FileNameWidth};  // the source file's name, as typed or chosen
  // The documented source file: opened by the main dialog (ReadWriteDenyNone) or the batch
  // command, read and closed by the parser; its record is the parser's current line.
  platform::TextFile SourceFile;
  KeyedWorkFile& ScreenFieldFile;
  FixedText ChosenName{FileNameWidth};  // the name a dialog hands back: a source or a destination

  uint8_t SameIdOption = 0;
  uint8_t SameIdNumeric = 0;
  FixedText AlphaIdCounter{1};
  FixedText NumericIdCounter{1};
  uint8_t AlphaIdAscending = 0;
  uint8_t NumericIdAscending = 0;
  // How the source is read, as the command line asks. The lenient reading reads hand-written
  // sources as the compiler does: keywords in any case, TABs as blanks, several statements on a
  // line, code lists, two-way REPEATs and display areas. AllScreens documents every labelled
  // SCREEN of the file, not only the first.
  uint8_t LenientReading = 0;
  uint8_t AllScreens = 0;
  // WindowsDialect reads the source as the language's Windows dialect: its WINDOW and APPLICATION
  // structures are documented beside any SCREEN.
  uint8_t WindowsDialect = 0;
  // The character set the source was saved in; its lines are read as code page 437.
  platform::SourceEncoding SourceCodePage = platform::SourceEncoding::Cp437;

  FixedText ProcedureName{32};  // the procedure that owns the documented SCREEN
  ParserState Parser;           // one parse's state, made afresh by every parse
  SpinnerState Spinner;
  // The current line in code page 437, for a source saved in another character set.
  std::string DecodedLine;
  LineWatcher* Watcher = nullptr;  // none: the parse reads alone
};

}  // namespace lymvex
