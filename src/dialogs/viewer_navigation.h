// Where the viewer's own keys lead: the search for a plain text in any case (the ASCII letters and
// the accented ones of code page 437), forward or back, wrapping round the file; and the report's
// pages, which form feeds end.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lists/entry_list.h"

namespace lymvex {

// The line of the next line after from (forward) or before it (back) that holds the text,
// wrapping round the file to from itself; 0 when no line holds it.
int FindMatch(const platform::EntryList& lines, int from, std::string_view text, bool forward);
// Where the text stands in a line: each occurrence's 0-based column and length.
std::vector<std::pair<int, int>> MatchesIn(std::string_view line, std::string_view text);

// A line holding only a form feed (and blanks): the viewer draws it as a rule.
bool IsPageBreak(std::string_view line);

// The pages of a file: a line holding a form feed alone ends its page; one that starts with a
// form feed and goes on starts a new page.
class ViewerPages {
 public:
  void Clear() { starts_.clear(); }
  // Told every line in order, with its 1-based number.
  void Line(int number, std::string_view text) {
    if (!text.empty() && text[0] == '\f')
      starts_.push_back(IsPageBreak(text) ? number + 1 : number);
  }
  int PageOf(int line) const;
  int Count(int lines) const { return PageOf(lines); }
  int FirstLine(int page) const;  // of a page from 1 to Count

 private:
  std::vector<int> starts_;  // the first lines of pages 2, 3, ...
};

}  // namespace lymvex
