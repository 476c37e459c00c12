// The reading of a Windows-dialect source into its WINDOW and APPLICATION structures: line by
// line, keywords in any case, OMIT blocks passed over, each structure handed over when its END
// comes (or when the source, its procedure's CODE or the next procedure ends it first), with the
// name of the procedure it belongs to. Anything outside those structures only tells which procedure
// is being read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/first_words.h"
#include "text/byte_search.h"
#include "windows/window_model.h"
#include "windows/window_statements.h"
#include "windows/window_syntax.h"

namespace lymvex::windows {

// What the first words of a line outside a structure may be: WINDOW, APPLICATION, MAP and OMIT
// anywhere; PROCEDURE, FUNCTION, SCREEN, CLASS and INTERFACE after a label.
inline constexpr FirstWordSieve OutsideSieve = [] {
  FirstWordSieve sieve;
  for (int ch = 0; ch < 256; ++ch) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (letter || (ch >= '0' && ch <= '9') || ch == '_' || ch == ':' || ch == '?' || ch == '.')
      sieve.Bytes[ch] = WordByte;
  }
  const auto lead = [&](std::string_view keyword, uint8_t kinds) {
    for (const int lower : {0, 'a' - 'A'}) {
      const auto first = static_cast<uint8_t>(keyword[0] + lower);
      sieve.Bytes[first] |= kinds;
      sieve.Seconds[first] |= uint32_t{1} << (keyword[1] - 'A');
    }
  };
  for (const std::string_view keyword : {"WINDOW", "APPLICATION", "MAP", "OMIT"}) {
    lead(keyword, AnyLead | LabelledLead);
  }
  for (const std::string_view keyword : {"PROCEDURE", "FUNCTION", "SCREEN", "CLASS", "INTERFACE"}) {
    lead(keyword, LabelledLead);
  }
  return sieve;
}();

// Whether a word of this reader's (OutsideSieve's word bytes) ends at At: the line ends there, or
// no byte of a word stands there.
inline bool EndsWord(std::string_view line, size_t at) {
  return at >= line.size() || !(OutsideSieve.Bytes[static_cast<uint8_t>(line[at])] & WordByte);
}

class WindowReader {
 public:
  // Each is called with every structure in source order; false stops the reading.
  using Each = std::function<bool(WindowStructure&&)>;
  explicit WindowReader(Each each);

  // Inline for what most lines are: code outside any structure, turned away by their first words.
  [[gnu::always_inline]] void Feed(std::string_view line) {
    if (stopped_) return;
    if (Idle() && !FirstWordMayMatter(OutsideSieve, line)) {
      statements_.Skip();
      return;
    }
    FeedLine(line);
  }
  // Feed for a line the look at its first words let through (FirstWordMayMatter with
  // OutsideSieve), or any line while not Idle: the look is not made again. Label_end, when not
  // npos, is where the line's label ends, as FirstWordsFound tells it.
  void FeedLooked(std::string_view line, size_t label_end = std::string_view::npos) {
    if (!stopped_) FeedLine(line, label_end);
  }
  // Whether a line another look found to be a procedure's header, its label ending at label_end
  // and its keyword from word to word_end (NULs passed among the blanks before it), is one this
  // reader would only keep (KeepHeader) were it fed while Idle: the same word after the same
  // label, a keyword that ends where this reader's words end, no continuation. That look found
  // it one statement of its own (no ";").
  [[gnu::always_inline]] static bool TakesAsHeader(std::string_view line, size_t label_end,
                                                   size_t word, size_t word_end) {
    return label_end != std::string_view::npos &&
           // One blank, as most headers have, needs no search.
           (word == label_end + 1 || PastBlanks(line, label_end) == word) &&
           // The label and the keyword are words: no "|" among them or the blanks between.
           EndsWord(line, word_end) && !HoldsAnyOf(line.substr(word_end), '|');
  }
  // A line fed that is only kept as the procedure's header, its keyword ending at keyword_end.
  void KeepHeader(std::string_view line, size_t keyword_end);
  void Finish();
  // Lines passed over by a look at their first words while Idle (FirstWordMayMatter with
  // OutsideSieve): only counted.
  void Skip(uint64_t lines) { statements_.Skip(lines); }
  // Outside any structure, with no statement waiting for its continuation: each line stands alone.
  bool Idle() const {
    return omit_until_.empty() && !in_window_ && region_depth_ == 0 && !statements_.Continuing();
  }
  // Each asked to stop: the rest of the source need not be fed.
  bool Stopped() const { return stopped_; }
  // The lines of the labelled SCREEN structures of the DOS dialect read so far, in source order.
  const std::vector<int64_t>& ScreenLines() const { return screen_lines_; }

 private:
  void FeedLine(std::string_view line, size_t label_end = std::string_view::npos);
  void Take(const WindowStatement& statement);
  void TakeOutside(const WindowStatement& statement, const std::vector<Call>& calls);
  void TakeControl(const WindowStatement& statement, const std::vector<Call>& calls);
  void Close(int count);
  void EndWindow(bool closed);
  std::string KeptHeaderTitle() const;

  Each each_;
  StatementReader statements_;
  std::string procedure_;
  // The last procedure's header as read, when its title is not made yet; where its keyword ends.
  std::string header_;
  size_t header_keyword_end_ = 0;
  int region_depth_ = 0;  // inside MAP, CLASS or INTERFACE: its PROCEDUREs are no procedure
  bool in_window_ = false;
  bool stopped_ = false;
  WindowStructure window_;
  std::vector<int> open_;  // the structures open inside the window, innermost last
  std::vector<int64_t> screen_lines_;
  std::string omit_until_;  // the terminator of an OMIT block being passed over
};

// Every structure of a source held whole in memory.
std::vector<WindowStructure> ReadWindows(std::string_view source);

}  // namespace lymvex::windows
