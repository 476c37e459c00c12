#include "parser/parse_driver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "parser/controls.h"
#include "parser/first_words.h"
#include "parser/lenient_lines.h"
#include "parser/run.h"
#include "parser/tokenizer.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"
#include "text/byte_search.h"
#include "text/spinner.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

// ReadSourceLine, inline for the parse's own loops: it runs for every line of the source, and a
// call of its own for every line would cost more than the run handed to it saves.
// Found: what the parse's look found of the line's first words, for the watcher.
[[gnu::always_inline]] inline bool ReadLine(Run& run, FirstWordsFound found = {}) {
  // A read that fails is kept by the source file, which the parse's end asks.
  if (!run.SourceFile.Next()) return false;
  // Only the characters the line really has can be significant; the rest of the record is
  // padding, which Line gets when a handler keeps the line. The lenient reading has the whole
  // line, to take its statements apart; a statement is then handled as a line of its own.
  std::string_view line =
      platform::AsCp437(run.DecodedLine, run.SourceFile.Line(), run.SourceCodePage);
  if (run.SourceCodePage != platform::SourceEncoding::Cp437 && !run.LenientReading) {
    line = line.substr(0, platform::TextFile::RecordWidth);
  }
  if (run.Watcher && !run.Watcher->Look(line, found)) [[unlikely]] {
    platform::SetError(platform::EndOfFileCode);
    return false;
  }
  run.Parser.Text = line;
  run.Parser.LineLen = std::min<int32_t>(LastNonBlank(run.Parser.Text), ParserState::LineWidth);
  return true;
}

constexpr bool IsLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
constexpr bool StartsLabel(char ch) {
  return IsLetter(ch) || ch == '_';
}

// Token = the next token, upper-cased; only its own characters need the change. Returns what
// a comparison of Token looks at: the rest of Token is padding.
std::string_view ReadUpperToken(Run& run) {
  const std::string_view token =
      NextToken(LineText(run.Parser), run.Parser.Pos, run.Parser.TokenClass);
  run.Parser.Token = token;
  const int length = std::min<int>(static_cast<int>(token.size()), run.Parser.Token.Width());
  for (int k = 1; k <= length; ++k) run.Parser.Token.Put(k, UpperChar(run.Parser.Token.At(k)));
  return SignificantPart(run.Parser.Token.View().substr(0, static_cast<size_t>(length)));
}

// An AT of the far end of the number range must not overflow the offset.
int32_t MinusOne(int32_t value) {
  return value == std::numeric_limits<int32_t>::min() ? value : value - 1;
}

// "Edit PROCEDURE(Rec)" gives Edit(Rec): the label (as far as a label is kept) and the parameter
// list up to its ")", as the line blank padded to its full width holds them; from is where the
// keyword ends. Nothing of the line is copied but the name.
void TakeProcedureName(Run& run, std::string_view text, std::string_view label, size_t from) {
  constexpr size_t Width = ParserState::LineWidth;
  text = text.substr(0, std::min(text.size(), Width));
  label = label.substr(0, std::min<size_t>(label.size(), run.Parser.UseText.Width()));
  size_t end = text.find(')', from);
  if (end == std::string_view::npos) end = text.find(' ', from);
  // Else the padding's first blank, or none where the text fills the line.
  if (end == std::string_view::npos) {
    end = text.size() < Width && from < Width ? std::max(from, text.size()) : 79;
  }
  // The parameters [first, last) of the padded line, without the blanks before them.
  size_t first = from;
  const size_t last = end >= from ? std::min(end + 1, Width) : from;
  while (first < last && first < text.size() && text[first] == ' ') ++first;
  if (first >= text.size()) first = last;  // only padding is left
  // Built where it is kept: only what the name's width holds matters.
  std::array<char, 2 * Width> name;
  std::copy_n(label.data(), label.size(), name.data());
  const size_t from_text = first < text.size() ? std::min(last, text.size()) - first : 0;
  std::copy_n(text.data() + first, from_text, name.data() + label.size());
  std::fill_n(name.data() + label.size() + from_text, last - first - from_text, ' ');
  run.ProcedureName = std::string_view(name.data(), label.size() + (last - first));
}

// A procedure's header, kept for its name until a SCREEN or the parse's end asks for it.
void KeepHeader(ParserState& parser, std::string_view text, size_t label_end, size_t word_end) {
  const size_t kept = std::min(text.size(), parser.Header.size());
  std::copy_n(text.data(), kept, parser.Header.data());
  parser.HeaderLength = static_cast<uint16_t>(kept);
  parser.HeaderLabelEnd = static_cast<uint16_t>(label_end);
  parser.HeaderWordEnd = static_cast<uint16_t>(word_end);
  parser.HeaderWaiting = true;
}

// ProcedureName from the header kept, when one waits.
void NameKeptProcedure(Run& run) {
  ParserState& parser = run.Parser;
  if (!parser.HeaderWaiting) return;
  parser.HeaderWaiting = false;
  const std::string_view text(parser.Header.data(), parser.HeaderLength);
  TakeProcedureName(run, text, text.substr(0, parser.HeaderLabelEnd), parser.HeaderWordEnd);
}

void ReadScreenHeader(Run& run) {
  for (;;) {
    NextAttributeWord(run);
    if (run.Parser.Token.IsBlank()) return;
    if (run.Parser.Token.Upper() == "AT") {
      ParseRowCol(run);
      if (TokenIs(run.Parser, ")")) {
        run.Parser.RowBase = MinusOne(run.Parser.CurRow);
        run.Parser.ColBase = MinusOne(run.Parser.CurCol);
      }
      return;
    }
  }
}

// Only "!" (also as an unclosed literal's text) and OMIT can start a comment.
constexpr bool MayStartComment(char lead) {
  return lead == '!' || lead == '\'' || lead == 'O' || lead == 'o';
}
constexpr auto CommentLeads = [] {
  std::array<bool, 256> leads{};
  for (int ch = 0; ch < 256; ++ch) leads[ch] = MayStartComment(static_cast<char>(ch));
  return leads;
}();

// The first character of the line as read; a blank for an empty line, as the padded Line has.
char FirstChar(Run& run) {
  return run.Parser.Text.empty() ? ' ' : run.Parser.Text.front();
}

// The blanks before a word: blanks and NULs, and TABs too in the lenient reading.
constexpr auto BlanksBefore(bool tabs) {
  std::array<bool, 256> blanks{};
  blanks[' '] = blanks['\0'] = true;
  blanks['\t'] = tabs;
  return blanks;
}
constexpr auto PlainBlanks = BlanksBefore(false);
constexpr auto LenientBlanks = BlanksBefore(true);

// Where the next word starts after the blanks from index from on: the line's size when none
// follows.
size_t NextWordStart(std::string_view text, size_t from, bool tabs) {
  const auto& blanks = tabs ? LenientBlanks : PlainBlanks;
  while (from < text.size() && blanks[static_cast<unsigned char>(text[from])]) ++from;
  return from;
}

// WordAfterLabel skips NextWordStart's blanks, named there byte by byte.
static_assert([] {
  for (int ch = 0; ch < 256; ++ch) {
    const bool blank = ch == ' ' || ch == '\0';
    if (PlainBlanks[ch] != blank || LenientBlanks[ch] != (blank || ch == '\t')) return false;
  }
  return true;
}());

// Where the next word starts after index from, as NextWordStart finds it, eight bytes at a time:
// after a label the blanks often run to a column.
[[gnu::always_inline]] inline size_t WordAfterLabel(std::string_view text, size_t from, bool tabs) {
  return tabs ? PastBytes<' ', '\0', '\t'>(text, from) : PastBytes<' ', '\0'>(text, from);
}

// The keyword that the word after a line's label is, read without the whole token scan: the
// word's first letter alone turns most labelled lines away, and the keyword it may start is
// compared in place. The word starts at word (text's size: there is none) and ends at word_end.
[[gnu::always_inline]] inline std::string_view KeywordAfterLabel(std::string_view text,
                                                                 size_t label_end, bool tabs,
                                                                 size_t& word, size_t& word_end) {
  word = WordAfterLabel(text, label_end, tabs);
  if (word == text.size()) return {};
  constexpr std::string_view Procedure = "PROCEDURE", Function = "FUNCTION", Screen = "SCREEN";
  const char lead = UpperChar(text[word]);
  const std::string_view keyword = lead == 'P'   ? Procedure
                                   : lead == 'F' ? Function
                                   : lead == 'S' ? Screen
                                                 : std::string_view();
  if (keyword.empty() || !StartsWithKeyword(text.substr(word), keyword)) return {};
  // The word is the keyword alone when the word's end, as WordEnd takes it, is the keyword's.
  const size_t end = word + keyword.size();
  if (WordEnd(text, end - 1) != end) return {};
  word_end = end;
  return keyword;
}

// What the look at a line outside a SCREEN found of a label's line that declares, so that its
// handler need not find it again: where the label ends, the keyword after it (PROCEDURE, FUNCTION
// or SCREEN, empty when the look did not find one) and where that ends; of the lenient reading's
// look also where the word after the label starts (the handled part's size: none there).
struct Declaration {
  std::string_view Keyword;
  size_t LabelEnd = 0;
  size_t WordEnd = 0;
  size_t Word = 0;
};

// Declared, when given, is what the look found of the line.
void HandleSeekLine(Run& run, const Declaration* declared) {
  if (!StartsLabel(FirstChar(run))) return;
  const std::string_view text = run.Parser.Text.substr(0, static_cast<size_t>(run.Parser.LineLen));
  Declaration line;
  if (declared && !declared->Keyword.empty()) {
    line = *declared;
  } else {
    line.LabelEnd = WordEnd(text, 0);
    size_t word = 0;
    line.Keyword = KeywordAfterLabel(text, line.LabelEnd, false, word, line.WordEnd);
    if (line.Keyword.empty()) return;
  }
  if (line.Keyword != "SCREEN") {
    KeepHeader(run.Parser, run.Parser.Text, line.LabelEnd, line.WordEnd);
    return;
  }
  NameKeptProcedure(run);
  const std::string_view label = text.substr(0, line.LabelEnd);
  // Token holds the word upper-cased, which is the keyword.
  KeepLine(run.Parser);
  run.Parser.UseText = label;
  run.Parser.Pos = static_cast<int32_t>(line.WordEnd) + 1;
  run.Parser.TokenClass = WordToken;
  run.Parser.Token = line.Keyword;
  ReadScreenHeader(run);
  run.Parser.Phase = ParsePhase::InScreen;
}

// The control after ROW(...) or COL(...); the lenient reading lets a structure stand there too,
// as in "ROW(2,1) REPEAT(16)".
void HandleControl(Run& run) {
  if (run.LenientReading) {
    int32_t pos = run.Parser.Pos;
    int32_t word_class = NoToken;
    const FixedText word =
        FixedText::Exact(NextToken(LineText(run.Parser), pos, word_class)).Upper();
    if (word_class == WordToken && (word == "REPEAT" || word == "OPTION")) {
      run.Parser.Pos = pos;
      run.Parser.TokenClass = word_class;
      run.Parser.ControlWord = word;
      if (word == "REPEAT") {
        OpenRepeat(run);
      } else {
        OpenOption(run);
      }
      return;
    }
  }
  ParseControl(run);
}

void HandleColLine(Run& run) {
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, "(")) return;
  ReadToken(run.Parser);
  if (run.Parser.TokenClass != NumberToken) {
    HandleControl(run);
    return;
  }
  run.Parser.CurCol = TextToInteger(run.Parser.Token);
  ReadToken(run.Parser);
  if (TokenIs(run.Parser, ")")) HandleControl(run);
}

void ReadRepeatCount(Run& run) {
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, "(")) return;
  ReadToken(run.Parser);
  if (run.Parser.TokenClass != NumberToken) return;
  run.Parser.RepeatCount = static_cast<uint8_t>(TextToInteger(run.Parser.Token));
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, ")")) run.Parser.RepeatCount = 0;
}

// A number argument followed by "," or ")": its value, with the token after it left in Token.
bool ReadNumberArgument(Run& run, int32_t& value) {
  ReadToken(run.Parser);
  if (run.Parser.TokenClass != NumberToken) return false;
  value = TextToInteger(run.Parser.Token);
  ReadToken(run.Parser);
  return TokenIs(run.Parser, ",") || TokenIs(run.Parser, ")");
}

// "EVERY(r,c)": steps of less than 1 are passed over, so the defaults stand.
void ReadEvery(Run& run) {
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, "(")) return;
  int32_t rows = 0;
  if (!ReadNumberArgument(run, rows)) return;
  if (rows >= 1) run.Parser.EveryRows = rows;
  int32_t cols = 0;
  if (TokenIs(run.Parser, ",") && ReadNumberArgument(run, cols) && cols >= 1)
    run.Parser.EveryCols = cols;
}

// The lenient reading's "REPEAT(n)" or "REPEAT(n,m)" with EVERY(r) or EVERY(r,c); INDEX and any
// other attribute are passed over. The structure is open whatever the counts, so its "." never
// closes the SCREEN; counts below 1 paint once.
void ReadLenientRepeat(Run& run) {
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, "(")) return;
  int32_t rows = 0;
  int32_t cols = 1;
  if (!ReadNumberArgument(run, rows)) return;
  if (TokenIs(run.Parser, ",") && !ReadNumberArgument(run, cols)) return;
  if (!TokenIs(run.Parser, ")")) return;
  run.Parser.RepeatOpen = true;
  run.Parser.RepeatRows = std::max(rows, 1);
  run.Parser.RepeatCols = std::max(cols, 1);
  run.Parser.EveryRows = 1;
  run.Parser.EveryCols = 0;
  for (;;) {
    NextAttributeWord(run);
    if (run.Parser.Token.IsBlank()) return;
    if (run.Parser.Token.Upper() == "EVERY") ReadEvery(run);
  }
}

// One "." closes the innermost structure: an open OPTION, then a REPEAT, then the SCREEN.
void CloseStructure(Run& run) {
  if (run.Parser.InOption) {
    run.Parser.InOption = false;
  } else if (run.Parser.RepeatOpen) {
    run.Parser.RepeatOpen = false;
  } else if (run.Parser.RepeatCount != 0) {
    run.Parser.RepeatCount = 0;
  } else {
    run.Parser.Phase = ParsePhase::ScreenDone;
  }
}

// after_semicolon: the statement followed a ";" on its line, so a control may stand without a
// position of its own and takes the line's.
void HandleScreenLine(Run& run, bool after_semicolon) {
  KeepLine(run.Parser);
  const char first = run.Parser.Line.At(1);
  if (StartsLabel(first)) {
    run.Parser.Pos = 1;
    run.Parser.UseText = NextToken(LineText(run.Parser), run.Parser.Pos, run.Parser.TokenClass);
  } else if (first == ' ') {
    run.Parser.Pos = 1;
    // A display area is named by its own line's label only.
    if (run.LenientReading) run.Parser.UseText.Clear();
  } else {
    return;
  }
  const int32_t word_pos = run.Parser.Pos;
  const std::string_view word = ReadUpperToken(run);
  if (word == "ROW") {
    ParseRowCol(run);
    if (TokenIs(run.Parser, ")")) HandleControl(run);
  } else if (word == "COL") {
    HandleColLine(run);
  } else if (word == "OPTION") {
    OpenOption(run);
  } else if (word == "REPEAT") {
    OpenRepeat(run);
  } else if (word == ".") {
    CloseStructure(run);
  } else if (after_semicolon && run.Parser.TokenClass == WordToken) {
    run.Parser.Pos = word_pos;
    HandleControl(run);
  }
}

void HandleStatement(Run& run, bool after_semicolon, const Declaration* declared = nullptr) {
  if (run.Parser.Phase == ParsePhase::SeekScreen) {
    HandleSeekLine(run, declared);
  } else {
    HandleScreenLine(run, after_semicolon);
  }
}

// Text and LineLen for a statement the lenient reading made; the handlers keep it from there.
void UseStatement(Run& run, std::string_view statement) {
  run.Parser.Text = statement;
  run.Parser.LineLen = std::min<int32_t>(LastNonBlank(statement), ParserState::LineWidth);
}

// The lenient reading of a line: its TABs are blanks, and each of its statements is handled as if
// it stood on a line of its own with the line's label; the "." that end a statement close
// structures after it. Declared: what the look at the line found, as for HandleSeekLine.
void HandleLenientLine(Run& run, const Declaration* declared) {
  const std::string_view text =
      run.Parser.Text.substr(0, static_cast<size_t>(LastNonBlank(run.Parser.Text)));
  if (text.size() <= ParserState::LineWidth && IsPlainStatement(text)) {
    HandleStatement(run, false, declared);
    return;
  }
  std::string line(text);
  BlankTabs(line);
  std::string label;
  if (StartsLabel(line.front())) {
    int32_t pos = 1;
    int32_t label_class = NoToken;
    label = NextToken(line, pos, label_class);
  }
  const std::vector<Statement> statements = SplitStatements(line);
  std::string statement;  // Text refers to it while the statement is handled
  for (size_t k = 0; k < statements.size(); ++k) {
    if (run.Parser.Phase == ParsePhase::ScreenDone) return;
    const std::string_view body =
        std::string_view(line).substr(statements[k].Start, statements[k].Length);
    statement = k == 0 ? std::string(body) : label + " " + std::string(body);
    UseStatement(run, statement);
    if (run.Parser.LineLen > 0) HandleStatement(run, k > 0);
    for (int close = 0; close < statements[k].Closes; ++close) {
      if (run.Parser.Phase == ParsePhase::InScreen) CloseStructure(run);
    }
  }
}

// As far as a handler looks at a line.
std::string_view HandledPart(std::string_view text) {
  return text.substr(0, std::min<size_t>(text.size(), ParserState::LineWidth));
}

// Whether all the reading of a line outside a SCREEN, read as it stands in the source, does is keep
// it as a procedure's header: what the look at it declared is a PROCEDURE or FUNCTION, and the
// lenient reading finds one statement in it.
bool OnlyKeptAsHeader(const Run& run, std::string_view line, const Declaration& declared) {
  if (declared.Keyword.empty() || declared.Keyword == "SCREEN") return false;
  if (!run.LenientReading) return true;
  const std::string_view text = SignificantPart(line);
  return text.size() <= ParserState::LineWidth && IsPlainStatement(text);
}

// Whether a labelled line outside a SCREEN could declare a procedure or a screen as the lenient
// reading takes it apart: with no ";" it is one statement, read as far as a line is, and the word
// after its label (TABs being blanks) must be one of those keywords. Most labelled lines name data.
// The label ends at label_end, as far as a handler looks; declared, when asked, is told the
// keyword found after it and where the word after the label starts.
bool LenientLineMayDeclare(std::string_view text, size_t label_end,
                           Declaration* declared = nullptr) {
  const std::string_view line = HandledPart(text);
  size_t word = 0, word_end = 0;
  const std::string_view keyword = KeywordAfterLabel(line, label_end, true, word, word_end);
  if (declared) *declared = {keyword, label_end, word_end, word};
  if (!keyword.empty()) return true;
  // A label and the blanks after it hold no ";".
  return HoldsAnyOf(text.substr(label_end), ';');
}

// Declared: the line is known to be a label's that may declare, and this is what the look before
// its reading found of it; none when no look found that.
void HandleLine(Run& run, const Declaration* declared) {
  // Outside a SCREEN only a labelled line can matter, so the lenient reading looks at no other.
  if (run.LenientReading &&
      (run.Parser.Phase == ParsePhase::InScreen || StartsLabel(FirstChar(run)))) {
    if (run.Parser.Phase == ParsePhase::SeekScreen && !declared &&
        !LenientLineMayDeclare(run.Parser.Text, WordEnd(HandledPart(run.Parser.Text), 0))) {
      return;
    }
    HandleLenientLine(run, declared);
  } else {
    HandleStatement(run, false, declared);
  }
}

// What a line outside a SCREEN asks of the parse, told by a look at its first words: nothing
// (most lines), a "!" comment (passed over as the comment's skip would), a reading as a label's
// line that may declare, or another reading: a literal that may be a comment, or an OMIT. kept is
// the line as read.
enum class OutsideLine : uint8_t { Nothing, Comment, Declares, Read };

// The look at a line that starts with a label, a "!" or a literal; text is its handled part. A
// line that Declares tells declared, when asked, what the look found of it.
OutsideLine LookAtLineStart(std::string_view kept, std::string_view text, bool lenient,
                            FirstWordsFound* found, Declaration* declared) {
  const char first = text.front();
  if (first == '!') return OutsideLine::Comment;
  if (!StartsLabel(first) || MayStartComment(first)) return OutsideLine::Read;
  const size_t label_end = WordEnd(text, 0);
  // A label with "$", '"' or "#" at its end is one the watcher reads otherwise.
  if (found && label_end < text.size() && (text[label_end] == ' ' || text[label_end] == '\t') &&
      WordChars[static_cast<unsigned char>(text[label_end - 1])]) {
    found->LabelEnd = label_end;
  }
  if (lenient) {
    return LenientLineMayDeclare(kept, label_end, declared) ? OutsideLine::Declares
                                                            : OutsideLine::Nothing;
  }
  size_t word = 0, word_end = 0;
  const std::string_view keyword = KeywordAfterLabel(text, label_end, false, word, word_end);
  if (keyword.empty()) return OutsideLine::Nothing;
  if (declared) *declared = {keyword, label_end, word_end};
  return OutsideLine::Declares;
}

// The first bytes of a line that may make it matter.
constexpr auto FirstMayMatter = [] {
  std::array<bool, 256> bytes{};
  for (int ch = 0; ch < 256; ++ch) bytes[ch] = StartsLabel(static_cast<char>(ch));
  bytes['!'] = bytes['\''] = true;
  return bytes;
}();

// The first bytes of a word that make a line that starts with blanks matter to no reading: no
// blank of either reading, and none that may start a comment.
constexpr auto PlainLeads = [] {
  std::array<bool, 256> leads{};
  for (int ch = 0; ch < 256; ++ch) {
    leads[ch] = !LenientBlanks[ch] && !PlainBlanks[ch] && !CommentLeads[ch];
  }
  return leads;
}();

// Whether a line is indented by two blanks and its first word, the third byte, matters to no
// reading by that byte: most lines are, and are settled without the search for their first word.
[[gnu::always_inline]] inline bool PlainIndentedLine(std::string_view text) {
  return text.size() > 2 && text[0] == ' ' && text[1] == ' ' &&
         PlainLeads[static_cast<unsigned char>(text[2])];
}

// Inline for the most lines, which need no more than a look at their first word's first byte.
// Found, when asked (of the lenient reading only, whose blanks a watcher's are), is given what the
// look found of the line's first words.
[[gnu::always_inline]] inline OutsideLine LookOutsideScreen(std::string_view kept, bool lenient,
                                                            FirstWordsFound* found = nullptr,
                                                            Declaration* declared = nullptr) {
  // As far as a handler would look: trailing blanks make no word.
  const std::string_view text = HandledPart(kept);
  if (PlainIndentedLine(text)) {
    if (found) found->FirstWord = 2;
    return OutsideLine::Nothing;
  }
  if (text.empty()) return OutsideLine::Nothing;
  const auto first = static_cast<unsigned char>(text.front());
  if (FirstMayMatter[first]) return LookAtLineStart(kept, text, lenient, found, declared);
  if (!(lenient ? LenientBlanks : PlainBlanks)[first]) return OutsideLine::Nothing;
  const size_t word = NextWordStart(text, 1, lenient);
  if (word == text.size()) return OutsideLine::Nothing;
  if (found && first != '\0') found->FirstWord = word;
  const char lead = text[word];
  if (lead == '!') return OutsideLine::Comment;
  return MayStartComment(lead) ? OutsideLine::Read : OutsideLine::Nothing;
}

// The lines PassLinesOutsideScreen passes over with a watcher shown each one its sieve may let
// through; one it stops at is left to be read, as the end. Counted: the lines passed over that
// count for the spinner. Returns what the look at the last line looked at found.
// Out of the pass without a watcher, so that neither loop's code weighs on the other's.
// The watcher rides along the lenient reading, whose blanks its sieve's are.
[[gnu::noinline]] OutsideLine PassWatchedLines(Run& run, FirstWordsFound& found,
                                               Declaration& declared, uint64_t& counted) {
  LineWatcher& watcher = *run.Watcher;
  const FirstWordSieve* sieve = watcher.Sieve();
  // The quick loop below keeps one count: of the lines it passed, the "!" comments among them
  // counted apart (they do not count for the spinner), and those the watcher was told of.
  uint64_t quick = 0, quick_comments = 0, told = 0, looked = 0;
  OutsideLine next = OutsideLine::Nothing;
  // Out of the loop, so that the quick look below stays small.
  const auto look_and_show = [&](std::string_view line) __attribute__((noinline)) {
    found = {};
    next = LookOutsideScreen(line, true, &found, &declared);
    const bool header = next == OutsideLine::Declares && OnlyKeptAsHeader(run, line, declared);
    if (!header && next != OutsideLine::Nothing && next != OutsideLine::Comment) return false;
    // An empty line is nothing to the sieve either (a procedure's code often ends with one); of a
    // labelled line the look read to the word after its label the sieve asks that word's first
    // bytes (a NUL the look passed among the blanks only makes it more cautious).
    if (sieve && !header &&
        (line.empty() ||
         (found.LabelEnd != std::string_view::npos && declared.Word < ParserState::LineWidth &&
          !WordMayMatter(*sieve, line, declared.Word, LabelledLead)))) {
      ++quick;
      return true;
    }
    watcher.Passed(quick - told);
    told = quick;
    if (header ? !watcher.LookAtHeader(line, found, declared.Word, declared.WordEnd)
               : !watcher.Look(line, found)) {
      return false;
    }
    sieve = watcher.Sieve();
    if (header) {
      // Kept where it stands, as its reading would keep it: the pass goes on.
      KeepHeader(run.Parser, line, declared.LabelEnd, declared.WordEnd);
      next = OutsideLine::Nothing;
    }
    if (next == OutsideLine::Nothing) ++looked;
    return true;
  };
  run.SourceFile.PassLines([&](std::string_view line) {
    // Most lines are indented, and the first byte of their first word tells that neither the
    // parse nor the sieve wants them.
    if (sieve && PlainIndentedLine(line) &&
        !(sieve->Bytes[static_cast<unsigned char>(line[2])] & AnyLead)) {
      ++quick;
      return true;
    }
    if (sieve && line.size() > 1 && (line[0] == ' ' || line[0] == '\t')) {
      // HandledPart written out: as a call it stays out of line in this loop.
      const std::string_view text =
          line.substr(0, std::min<size_t>(line.size(), ParserState::LineWidth));
      const size_t word = NextWordStart(text, 1, true);
      if (word < text.size()) {
        const auto lead = static_cast<unsigned char>(text[word]);
        if (!(sieve->Bytes[lead] & AnyLead)) {
          if (!CommentLeads[lead]) {
            ++quick;
            return true;
          }
          // A "!" comment is passed over too, but not counted.
          if (lead == '!') {
            ++quick;
            ++quick_comments;
            return true;
          }
        }
      }
    }
    return look_and_show(line);
  });
  watcher.Passed(quick - told);
  counted += quick - quick_comments + looked;
  return next;
}

// Lines outside a SCREEN that cannot matter are passed over in the source file's buffer before
// they are read, where the characters read are the file's own, and a procedure's header that is
// only kept is kept there (most procedures own no SCREEN). Each counts for the spinner as a
// line the parse read; a "!" comment as one the comment's skip read. Returns what the look at
// the next line found, Nothing when it was not looked at; found is what it found of that line's
// first words, declared what it found of a line that Declares.
OutsideLine PassLinesOutsideScreen(Run& run, FirstWordsFound& found, Declaration& declared) {
  found = {};
  if (run.Parser.Phase != ParsePhase::SeekScreen ||
      run.SourceCodePage != platform::SourceEncoding::Cp437) {
    return OutsideLine::Nothing;
  }
  const bool lenient = run.LenientReading != 0;
  uint64_t counted = 0;
  OutsideLine next = OutsideLine::Nothing;
  if (run.Watcher) {
    // Without the lenient reading every line is read, and shown to the watcher as it is.
    if (!lenient) return OutsideLine::Nothing;
    next = PassWatchedLines(run, found, declared, counted);
  } else {
    run.SourceFile.PassLines([&](std::string_view line) {
      next = LookOutsideScreen(line, lenient, nullptr, &declared);
      if (next == OutsideLine::Declares && OnlyKeptAsHeader(run, line, declared)) {
        KeepHeader(run.Parser, line, declared.LabelEnd, declared.WordEnd);
        next = OutsideLine::Nothing;
      }
      if (next != OutsideLine::Nothing && next != OutsideLine::Comment) return false;
      if (next == OutsideLine::Nothing) ++counted;
      return true;
    });
  }
  if (counted != 0) AdvanceSpinner(run.Spinner, counted);
  if (next == OutsideLine::Nothing || next == OutsideLine::Comment) {
    found = {};
    return OutsideLine::Nothing;
  }
  return next;
}

// Reads lines on until the end of the file, or the line after the SCREEN's close (which ends a
// parse of the first screen), or with stop_at_close the close itself.
void ReadScreen(Run& run, bool stop_at_close) {
  for (;;) {
    // Nothing here: the next line was not looked at (a line the look passes over is not read).
    FirstWordsFound found;
    Declaration declared;
    const OutsideLine looked = PassLinesOutsideScreen(run, found, declared);
    AdvanceSpinner(run.Spinner);
    if (!ReadLine(run, found)) return;
    const int64_t read = run.SourceFile.LineNumber();
    if (run.Parser.LineLen == 0) continue;
    if (run.Parser.Phase == ParsePhase::SeekScreen && looked == OutsideLine::Nothing &&
        LookOutsideScreen(run.Parser.Text, run.LenientReading != 0) == OutsideLine::Nothing) {
      continue;
    }
    SkipCommentLines(run);
    if (platform::ErrorCode() != platform::LYMVEX_OK) return;
    if (run.Parser.Phase == ParsePhase::ScreenDone) return;
    // What the look found is of the line read, unless the comments' skip has read on.
    const bool as_looked = looked == OutsideLine::Declares && run.SourceFile.LineNumber() == read;
    HandleLine(run, as_looked ? &declared : nullptr);
    if (stop_at_close && run.Parser.Phase == ParsePhase::ScreenDone) return;
  }
}

}  // namespace

void OpenOption(Run& run) {
  run.Parser.InOption = true;
  run.Parser.OptionPending = true;
  run.Parser.FormatText = "Option";
  run.Parser.Kind = ControlKind::Option;
  run.Parser.GridChar.Clear();
  run.Parser.IdChar.Clear();
  ScanAttributes(run);
}

void OpenRepeat(Run& run) {
  if (run.LenientReading) {
    ReadLenientRepeat(run);
  } else {
    ReadRepeatCount(run);
  }
}

bool ReadSourceLine(Run& run) {
  return ReadLine(run);
}

namespace {

// How the reading went: a failed read of the source, or a record the work file failed to take or
// give back, fails the parse with its error; otherwise the error state is cleared.
ParseEnd EndOfReading(Run& run) {
  if (run.SourceFile.Error().Failed()) {
    platform::SetError(run.SourceFile.Error());
    return ParseEnd::SourceFailed;
  }
  run.ScreenFieldFile.Flush();
  if (run.ScreenFieldFile.RecallFailure()) return ParseEnd::WorkFileFailed;
  platform::SetSuccess();
  return ParseEnd::Done;
}

}  // namespace

// A character of UTF-8 takes up to four bytes: a line keeps as many characters as in code page
// 437, and is cut to them once decoded.
constexpr size_t Utf8BytesPerCharacter = 4;

void KeepLines(Run& run) {
  const size_t width = run.SourceCodePage == platform::SourceEncoding::Utf8
                           ? Utf8BytesPerCharacter * platform::TextFile::RecordWidth
                           : platform::TextFile::RecordWidth;
  run.SourceFile.KeepUpTo(run.LenientReading ? LenientLineLimit : width);
}

platform::FileError ParseFailure(const Run& run, ParseEnd end) {
  switch (end) {
    case ParseEnd::SourceFailed:
      return run.SourceFile.Error();
    case ParseEnd::WorkFileFailed:
      return run.ScreenFieldFile.Error();
    case ParseEnd::Done:
      break;
  }
  return {};
}

ParseEnd ParseSource(Run& run) {
  KeepLines(run);
  run.Parser = ParserState();
  ReadScreen(run, false);
  NameKeptProcedure(run);
  run.SourceFile.Close();
  return EndOfReading(run);
}

ParseEnd ParseNextScreen(Run& run, bool& found) {
  KeepLines(run);
  run.Parser = ParserState();
  ReadScreen(run, run.AllScreens != 0);
  NameKeptProcedure(run);
  found = run.Parser.Phase != ParsePhase::SeekScreen;
  // Only a SCREEN closed under AllScreens leaves more of the file to read.
  if (run.AllScreens == 0 || run.Parser.Phase != ParsePhase::ScreenDone) run.SourceFile.Close();
  return EndOfReading(run);
}

void SkipCommentLines(Run& run) {
  for (;;) {
    // Only "!" or OMIT as the first token matters here, and only the first character can make
    // either: any other line is handed back without scanning its token. The position this
    // step leaves is never read; every handler starts its line at 1.
    std::string_view text = run.Parser.Text.substr(0, static_cast<size_t>(run.Parser.LineLen));
    // The lenient reading takes a TAB for a blank here too.
    const bool tabs = run.LenientReading != 0;
    const size_t first = NextWordStart(text, 0, tabs);
    const char lead = first < text.size() ? text[first] : ' ';
    if (!MayStartComment(lead)) return;
    // A "!" there is the first token whatever follows it.
    if (lead == '!') {
      if (!ReadSourceLine(run)) return;
      continue;
    }
    std::string blanked;
    if (tabs && text.find('\t') != std::string_view::npos) {
      blanked = text;
      BlankTabs(blanked);
      text = blanked;
    }
    run.Parser.Pos = 1;
    int32_t word_class = NoToken;
    std::string_view word = NextToken(text, run.Parser.Pos, word_class).substr(0, 32);
    if (word == "!") {
      if (!ReadSourceLine(run)) return;
      continue;
    }
    if (word.size() != 4 || FixedText(4, word).Upper() != "OMIT") return;
    word = NextToken(text, run.Parser.Pos, word_class);
    if (word != "(") return;
    word = NextToken(text, run.Parser.Pos, word_class).substr(0, 32);
    if (word_class != StringToken) return;
    // The literal without its closing quote; an empty one never matches and swallows the rest.
    const int32_t kept = LastNonBlank(word) - 1;
    const std::string terminator(word.substr(0, static_cast<size_t>(std::max(kept, 0))));
    for (;;) {
      if (!ReadSourceLine(run)) return;
      // The padded line: a terminator that ends in blanks matches at the line's end too.
      KeepLine(run.Parser);
      if (!terminator.empty() &&
          run.Parser.Line.View().find(terminator) != std::string_view::npos) {
        break;
      }
    }
    if (!ReadSourceLine(run)) return;
  }
}

void ParseRowCol(Run& run) {
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, "(")) return;
  ReadToken(run.Parser);
  if (run.Parser.TokenClass == NumberToken) {
    run.Parser.CurRow = TextToInteger(run.Parser.Token);
    ReadToken(run.Parser);
    if (!TokenIs(run.Parser, ",")) return;
  } else if (TokenIs(run.Parser, ",")) {
    run.Parser.CurRow = 0;
  } else {
    return;
  }
  ReadToken(run.Parser);
  if (run.Parser.TokenClass != NumberToken) return;
  run.Parser.CurCol = TextToInteger(run.Parser.Token);
  ReadToken(run.Parser);
}

}  // namespace lymvex
