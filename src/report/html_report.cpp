// The HTML page of a source's screens: one self-contained page, no script, no outside assets. The
// screen is drawn as the text report draws it, each field's cells marked and named on hover.
#include <algorithm>
#include <string>
#include <vector>

#include "parser/work_file.h"
#include "platform/codepage/cp437.h"
#include "report/data_report.h"
#include "report/window_mockup.h"

namespace lymvex {

namespace {

constexpr char Style[] = R"(<style>
body{font-family:system-ui,sans-serif;margin:1em auto;padding:0 .8em;max-width:60em;color:#111;background:#fff}
h1{font-size:1.3em;margin:.2em 0}
h2{font-size:1.15em;margin:1.4em 0 .4em;border-bottom:1px solid #999}
h3{font-size:1em;margin:1em 0 .3em}
dl.source{display:grid;grid-template-columns:max-content 1fr;gap:.1em .8em;margin:.4em 0}
dl.source dt{font-weight:bold}
dl.source dd{margin:0;overflow-wrap:anywhere}
pre.screen{font-family:"DejaVu Sans Mono","Liberation Mono",Menlo,Consolas,monospace;font-size:1em;line-height:normal;margin:0;padding:.4em;overflow-x:auto;background:#f7f7f0;border:1px solid #999;width:max-content;max-width:100%;box-sizing:border-box}
.f{background:#ffe08a;box-shadow:inset 1px 0 #b07800,inset -1px 0 #b07800}
.f.display{background:#cfe6ff;box-shadow:inset 1px 0 #2a6bb0,inset -1px 0 #2a6bb0}
table{border-collapse:collapse;margin:.3em 0 1em;width:100%;max-width:46em;table-layout:fixed}
th.id{width:4.5em}
th.format{width:30%}
th,td{text-align:left;padding:.15em .6em;border-bottom:1px solid #ccc;vertical-align:top}
td{overflow-wrap:anywhere}
td.id,td.format,td.use{font-family:"DejaVu Sans Mono","Liberation Mono",Menlo,Consolas,monospace}
td.id{text-align:center}
p.none{font-weight:bold}
nav ol{margin:.3em 0;padding-left:1.6em}
@media (max-width:30em){
body{padding:0 .4em}
th.id{width:3.2em}
th.format{width:25%}
}
@media print{
body{margin:0;max-width:none;font-size:10pt}
pre.screen{font-size:8pt;overflow:visible;max-width:none}
.f,.f.display{-webkit-print-color-adjust:exact;print-color-adjust:exact;text-decoration:underline}
section.screen-section+section.screen-section{break-before:page}
nav{display:none}
}
</style>
)";

// An entry (and a window's SPIN, COMBO or STRING) by its variable and picture; a button or a pause
// by the word and the text that name it ("Button ' Ok '"); any other control by its word and its
// variable.
std::string FieldTitle(const ScreenField& field) {
  std::string title;
  if (field.Kind == ControlKind::Entry || field.Kind == ControlKind::Spin ||
      field.Kind == ControlKind::Combo || field.Kind == ControlKind::String) {
    title = "USE " + field.Use + ", picture " + field.Format;
  } else if (field.Kind == ControlKind::Button || field.Kind == ControlKind::Pause) {
    title = field.Format + " " + field.Use;
  } else {
    title = field.Format;
    if (!field.Use.empty()) title += ", USE " + field.Use;
  }
  return Cp437HtmlEscaped(title);
}

constexpr std::string_view NoScreenNote =
    "<p class=\"none\">This procedure does not contain any SCREEN structure!</p>\n";

constexpr int NoField = -1;

// One drawn line with the field that owns each of its cells.
struct DrawnLine {
  std::string Text;  // code page 437, as the layout line prints it
  std::vector<int> Owner;
};

// The cells a field takes in its row: its picture's, a window's control's box, or else the unbroken
// run of drawn characters from its first cell (a button's bar, a box, a check box's mark).
int CellsOf(const ScreenField& field, const std::string& text, int64_t first) {
  if (field.Width) return *field.Width;
  if (field.Cells) return *field.Cells;
  int64_t end = first;
  while (end <= static_cast<int64_t>(text.size()) && text[end - 1] != ' ') ++end;
  return static_cast<int>(end - first);
}

// The copies of a field whose place falls inside [low, high]: the first and last copy number
// along one direction, none when first > last.
std::pair<int64_t, int64_t> CopiesWithin(int64_t place, int64_t step, int64_t count, int64_t low,
                                         int64_t high) {
  step = std::max<int64_t>(step, 1);
  if (place > high || count < 1) return {1, 0};
  const int64_t first = place >= low ? 0 : (low - place + step - 1) / step;
  return {first, std::min(count - 1, (high - place) / step)};
}

// The screen drawing: every row from the first to the last row image, rows without one blank;
// every painted copy of a field owns its cells.
std::vector<DrawnLine> DrawnLines(const TypedScreen& screen) {
  std::vector<DrawnLine> lines;
  if (screen.Rows.empty()) return lines;
  const int64_t first_row = screen.Rows.front().Row;
  // A screen's 80 columns, or a wider window's own.
  int64_t columns = ScreenFieldRecord::BodyWidth;
  for (const ScreenRow& row : screen.Rows) {
    lines.resize(static_cast<size_t>(row.Row - first_row));
    lines.push_back({row.Text, {}});
    columns = std::max<int64_t>(columns, static_cast<int64_t>(row.Text.size()));
  }
  const auto mark = [&lines, columns](const ScreenField& field, int owner, int64_t at,
                                      int64_t first) {
    DrawnLine& line = lines[static_cast<size_t>(at)];
    const int64_t last = std::min<int64_t>(first + CellsOf(field, line.Text, first) - 1, columns);
    if (last < first) return;
    if (static_cast<int64_t>(line.Text.size()) < last)
      line.Text.resize(static_cast<size_t>(last), ' ');
    line.Owner.resize(line.Text.size(), NoField);
    // Cells an earlier field took stay its own.
    for (int64_t c = first; c <= last; ++c) {
      int& cell = line.Owner[static_cast<size_t>(c - 1)];
      if (cell == NoField) cell = owner;
    }
  };
  const auto line_count = static_cast<int64_t>(lines.size());
  for (size_t f = 0; f < screen.Fields.size(); ++f) {
    const ScreenField& field = screen.Fields[f];
    const PaintedCopies& copies = field.Copies;
    const int64_t row = field.Row + screen.Header.RowOffset - first_row;
    const int64_t col = field.Column + screen.Header.ColumnOffset;
    const auto [row_from, row_to] =
        CopiesWithin(row, copies.RowStep, copies.Rows, 0, line_count - 1);
    const auto [col_from, col_to] =
        CopiesWithin(col, copies.ColumnStep, copies.Columns, 1, columns);
    for (int64_t r = row_from; r <= row_to; ++r) {
      for (int64_t c = col_from; c <= col_to; ++c) {
        mark(field, static_cast<int>(f), row + r * std::max(copies.RowStep, 1),
             col + c * std::max(copies.ColumnStep, 1));
      }
    }
  }
  return lines;
}

void AppendDrawing(std::string& page, const TypedScreen& screen) {
  page += "<pre class=\"screen\">";
  for (DrawnLine& line : DrawnLines(screen)) {
    line.Owner.resize(line.Text.size(), NoField);
    size_t start = 0;
    while (start < line.Text.size()) {
      const int owner = line.Owner[start];
      size_t end = start;
      while (end < line.Text.size() && line.Owner[end] == owner) ++end;
      const std::string cells =
          Cp437HtmlEscaped(std::string_view(line.Text).substr(start, end - start));
      if (owner == NoField) {
        page += cells;
      } else {
        const ScreenField& field = screen.Fields[static_cast<size_t>(owner)];
        page += "<span class=\"f ";
        page += field.Section == FieldSection::Display ? "display" : "entry";
        page += "\" title=\"" + FieldTitle(field) + "\">" + cells + "</span>";
      }
      start = end;
    }
    page += '\n';
  }
  page += "</pre>\n";
}

void AppendFieldTable(std::string& page, const TypedScreen& screen, FieldSection section,
                      std::string_view heading, bool same_id) {
  const auto of_type = [section](const ScreenField& f) { return f.Section == section; };
  if (std::none_of(screen.Fields.begin(), screen.Fields.end(), of_type)) return;
  page += "<h3>";
  page += heading;
  page += "</h3>\n<table>\n<thead><tr>";
  if (!same_id) page += "<th class=\"id\" scope=\"col\">Id Char</th>";
  page +=
      "<th class=\"use\" scope=\"col\">USE Variable</th>"
      "<th class=\"format\" scope=\"col\">Format</th>";
  // A window's fields tell their kind, page and attributes, a list's columns, an option's values.
  const bool notes = screen.Window != nullptr;
  if (notes) page += "<th class=\"notes\" scope=\"col\">Notes</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (const ScreenField& field : screen.Fields) {
    if (!of_type(field)) continue;
    page += "<tr>";
    if (!same_id) page += "<td class=\"id\">" + Cp437HtmlEscaped(field.Id) + "</td>";
    page += "<td class=\"use\">" + Cp437HtmlEscaped(field.Use) + "</td><td class=\"format\">" +
            Cp437HtmlEscaped(field.Format) + "</td>";
    if (notes) {
      page += "<td class=\"notes\">";
      for (size_t i = 0; i < field.Notes.size(); ++i) {
        page += (i > 0 ? "<br>" : "") + Cp437HtmlEscaped(field.Notes[i]);
      }
      page += "</td>";
    }
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n";
}

void AppendScreen(std::string& page, const TypedScreen& screen, size_t number, bool same_id,
                  const std::string& mockup) {
  page += "<section class=\"screen-section\" id=\"screen-" + std::to_string(number) + "\">\n";
  page += "<h2>Procedure Name: " + Cp437HtmlEscaped(screen.Header.Procedure) + "</h2>\n";
  if (screen.Window) page += "<h3>Window</h3>\n" + mockup;
  if (!screen.Window && screen.Rows.empty() && screen.Fields.empty()) {
    // A screen without controls: its page in the printed report says so.
    page += std::string(NoScreenNote) + "</section>\n";
    return;
  }
  page += "<h3>Screen layout</h3>\n";
  AppendDrawing(page, screen);
  AppendFieldTable(page, screen, FieldSection::Entry, "Entry Fields", same_id);
  AppendFieldTable(page, screen, FieldSection::Display, "Display Fields", same_id);
  page += "</section>\n";
}

}  // namespace

// Text of the page: markup characters as references; a control character, which no record
// holds any more but a file name may, as the replacement character.
std::string HtmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string Cp437HtmlEscaped(std::string_view bytes) {
  return HtmlEscaped(platform::Cp437ToUtf8(bytes));
}

std::string HtmlReport(const TypedSource& source) {
  const std::string name = HtmlEscaped(NameAsUtf8(source.Source));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Screen layout of " +
      name + "</title>\n";
  page += Style;
  // The windows' mock-ups, their rules in the head.
  std::vector<std::string> mockups(source.Screens.size());
  std::string rules;
  for (size_t i = 0; i < source.Screens.size(); ++i) {
    if (!source.Screens[i].Window) continue;
    WindowMockupParts parts = WindowMockup(*source.Screens[i].Window, i + 1);
    mockups[i] = std::move(parts.Markup);
    rules += parts.Rules;
  }
  if (!rules.empty() || std::any_of(mockups.begin(), mockups.end(),
                                    [](const std::string& m) { return !m.empty(); })) {
    page += WindowMockupStyle;
    if (!rules.empty()) page += "<style>\n" + rules + "</style>\n";
  }
  page +=
      "</head>\n<body>\n<header>\n<h1>Screen layout report</h1>\n<dl class=\"source\"><dt>File "
      "Name:</dt><dd>" +
      name + "</dd></dl>\n</header>\n<main>\n";
  if (source.Screens.size() > 1) {
    page += "<nav>\n<h2>Screens</h2>\n<ol>\n";
    for (size_t i = 0; i < source.Screens.size(); ++i) {
      page += "<li><a href=\"#screen-" + std::to_string(i + 1) + "\">" +
              Cp437HtmlEscaped(source.Screens[i].Header.Procedure) + "</a></li>\n";
    }
    page += "</ol>\n</nav>\n";
  }
  if (source.Screens.empty()) {
    page += NoScreenNote;
  }
  for (size_t i = 0; i < source.Screens.size(); ++i) {
    AppendScreen(page, source.Screens[i], i + 1, source.SameId, mockups[i]);
  }
  page += "</main>\n</body>\n</html>\n";
  return page;
}

std::unique_ptr<FormatWriter> HtmlWriter(DocumentRun& run, const ReportRun& print,
                                         std::string_view source) {
  return DocumentWriter(run, print, source, HtmlReport);
}

}  // namespace lymvex
