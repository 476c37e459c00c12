// The HTML page of a source's screens: one self-contained page, no script, no outside assets. The
// screen is drawn as the text report draws it, each field's cells marked and named on hover.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/codepage/cp437.h"
#include "report/data_report.h"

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
pre.screen{font-family:"DejaVu Sans Mono","Liberation Mono",Menlo,Consolas,monospace;font-size:min(1em,1.8vw);line-height:1.2;margin:0;padding:.4em;overflow-x:auto;background:#f7f7f0;border:1px solid #999;width:max-content;max-width:100%;box-sizing:border-box}
.f{background:#ffe08a;outline:1px solid #b07800}
.f.display{background:#cfe6ff;outline-color:#2a6bb0}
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

// Text of the page: markup characters as references; a control character, which no record
// holds any more but a file name may, as the replacement character.
std::string Escaped(std::string_view utf8) {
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

std::string Cp437Escaped(std::string_view bytes) {
  return Escaped(platform::Cp437ToUtf8(bytes));
}

std::string FieldTitle(const ReportedField& field) {
  std::string title = "USE " + field.Use;
  title += field.Format.empty() || field.Format.front() != '@' ? ", " : ", picture ";
  title += field.Format;
  return Cp437Escaped(title);
}

constexpr int NoField = -1;

// One drawn line with the field that owns each of its cells.
struct DrawnLine {
  std::string Text;  // code page 437, as the layout line prints it
  std::vector<int> Owner;
};

// The cells a field takes in its row: its picture's, or else the unbroken run of drawn
// characters from its first cell (a button's bar, a box, a check box's mark).
int CellsOf(const ReportedField& field, const std::string& text, int64_t first) {
  if (const std::optional<int32_t> width = FieldWidth(field)) return *width;
  int64_t end = first;
  while (end <= static_cast<int64_t>(text.size()) && text[end - 1] != ' ') ++end;
  return static_cast<int>(end - first);
}

// The screen drawing: every row from the first to the last row image, rows without one blank.
std::vector<DrawnLine> DrawnLines(const ReportedScreen& screen) {
  std::vector<DrawnLine> lines;
  if (screen.Rows.empty()) return lines;
  const int64_t first_row = screen.Rows.front().Row;
  for (const ReportedRow& row : screen.Rows) {
    lines.resize(static_cast<size_t>(row.Row - first_row));
    lines.push_back({row.Text, {}});
  }
  for (size_t f = 0; f < screen.Fields.size(); ++f) {
    const ReportedField& field = screen.Fields[f];
    const int64_t at = field.Row + screen.RowOffset - first_row;
    if (at < 0 || at >= static_cast<int64_t>(lines.size())) continue;
    DrawnLine& line = lines[static_cast<size_t>(at)];
    const int64_t first = field.Col + screen.ColOffset;
    if (first < 1 || first > ScreenFieldRecord::BodyWidth) continue;
    const int64_t last = std::min<int64_t>(first + CellsOf(field, line.Text, first) - 1,
                                           ScreenFieldRecord::BodyWidth);
    if (last < first) continue;
    if (static_cast<int64_t>(line.Text.size()) < last)
      line.Text.resize(static_cast<size_t>(last), ' ');
    line.Owner.resize(line.Text.size(), NoField);
    // Cells an earlier field took stay its own.
    for (int64_t c = first; c <= last; ++c) {
      int& owner = line.Owner[static_cast<size_t>(c - 1)];
      if (owner == NoField) owner = static_cast<int>(f);
    }
  }
  return lines;
}

void AppendDrawing(std::string& page, const ReportedScreen& screen) {
  page += "<pre class=\"screen\">";
  for (DrawnLine& line : DrawnLines(screen)) {
    line.Owner.resize(line.Text.size(), NoField);
    size_t start = 0;
    while (start < line.Text.size()) {
      const int owner = line.Owner[start];
      size_t end = start;
      while (end < line.Text.size() && line.Owner[end] == owner) ++end;
      const std::string cells =
          Cp437Escaped(std::string_view(line.Text).substr(start, end - start));
      if (owner == NoField) {
        page += cells;
      } else {
        const ReportedField& field = screen.Fields[static_cast<size_t>(owner)];
        page += "<span class=\"f ";
        page += field.Type == DisplayField ? "display" : "entry";
        page += "\" title=\"" + FieldTitle(field) + "\">" + cells + "</span>";
      }
      start = end;
    }
    page += '\n';
  }
  page += "</pre>\n";
}

void AppendFieldTable(std::string& page, const ReportedScreen& screen, uint8_t type,
                      std::string_view heading, bool same_id) {
  const auto of_type = [type](const ReportedField& f) { return f.Type == type; };
  if (std::none_of(screen.Fields.begin(), screen.Fields.end(), of_type)) return;
  page += "<h3>";
  page += heading;
  page += "</h3>\n<table>\n<thead><tr>";
  if (!same_id) page += "<th class=\"id\" scope=\"col\">Id Char</th>";
  page +=
      "<th class=\"use\" scope=\"col\">USE Variable</th>"
      "<th class=\"format\" scope=\"col\">Format</th></tr></thead>\n<tbody>\n";
  for (const ReportedField& field : screen.Fields) {
    if (!of_type(field)) continue;
    page += "<tr>";
    if (!same_id) page += "<td class=\"id\">" + Cp437Escaped(field.IdChar) + "</td>";
    page += "<td class=\"use\">" + Cp437Escaped(field.Use) + "</td><td class=\"format\">" +
            Cp437Escaped(field.Format) + "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";
}

void AppendScreen(std::string& page, const ReportedScreen& screen, size_t number, bool same_id) {
  page += "<section class=\"screen-section\" id=\"screen-" + std::to_string(number) + "\">\n";
  page += "<h2>Procedure Name: " + Cp437Escaped(screen.Procedure) + "</h2>\n";
  page += "<h3>Screen layout</h3>\n";
  AppendDrawing(page, screen);
  AppendFieldTable(page, screen, EntryField, "Entry Fields", same_id);
  AppendFieldTable(page, screen, DisplayField, "Display Fields", same_id);
  page += "</section>\n";
}

}  // namespace

std::string HtmlReport(const ReportedSource& source) {
  const std::string name = Escaped(NameAsUtf8(source.Source));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Screen layout of " +
      name + "</title>\n";
  page += Style;
  page +=
      "</head>\n<body>\n<header>\n<h1>Screen layout report</h1>\n<dl class=\"source\"><dt>File "
      "Name:</dt><dd>" +
      name + "</dd></dl>\n</header>\n<main>\n";
  if (source.Screens.size() > 1) {
    page += "<nav>\n<h2>Screens</h2>\n<ol>\n";
    for (size_t i = 0; i < source.Screens.size(); ++i) {
      page += "<li><a href=\"#screen-" + std::to_string(i + 1) + "\">" +
              Cp437Escaped(source.Screens[i].Procedure) + "</a></li>\n";
    }
    page += "</ol>\n</nav>\n";
  }
  if (source.Screens.empty()) {
    page += "<p class=\"none\">This procedure does not contain any SCREEN structure!</p>\n";
  }
  for (size_t i = 0; i < source.Screens.size(); ++i) {
    AppendScreen(page, source.Screens[i], i + 1, source.SameId);
  }
  page += "</main>\n</body>\n</html>\n";
  return page;
}

}  // namespace lymvex
