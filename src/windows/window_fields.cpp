#include "windows/window_fields.h"

#include <cctype>

#include "parser/id_chars.h"

namespace lymvex::windows {

namespace {

bool IsNumericPicture(const std::string& picture) {
  if (picture.size() < 2) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[1])));
  return letter == 'N' || letter == 'E';
}

// Whether the control is drawn with an Id character.
bool HasIdChar(const Control& control) {
  switch (control.Kind) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::Text:
      return true;
    case ControlKind::String:
      return !control.Picture.empty();
    default:
      return false;
  }
}

bool IsVariable(const std::string& use) {
  return !use.empty() && use.front() != '?';
}

bool IsField(const Control& control) {
  switch (control.Kind) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::Text:
    case ControlKind::Check:
    case ControlKind::Option:
    case ControlKind::List:
    case ControlKind::Button:
      return true;
    case ControlKind::String:
      return !control.Picture.empty() || IsVariable(control.Use);
    default:
      return false;
  }
}

std::string FormatWord(const Control& control) {
  switch (control.Kind) {
    case ControlKind::Button:
      return "Button";
    case ControlKind::Check:
      return "CheckBox";
    case ControlKind::Option:
      return "Option";
    case ControlKind::List:
      return "List";
    case ControlKind::Text:
      return control.Picture.empty() ? "Text" : control.Picture;
    default:
      return control.Picture.empty() ? "String" : control.Picture;
  }
}

std::vector<std::string> FieldNotes(const Control& control, const WindowField& field) {
  std::string first = control.Keyword;
  if (!field.Page.empty()) first += ", tab " + field.Page;
  const std::string attributes = AttributeWords(field.Attributes);
  if (!attributes.empty()) first += ", " + attributes;
  if (!control.From.empty()) first += ", from " + control.From;
  const bool kind_told = control.Kind == ControlKind::Entry || control.Kind == ControlKind::Text ||
                         control.Kind == ControlKind::Button ||
                         control.Kind == ControlKind::Check ||
                         control.Kind == ControlKind::Option || control.Kind == ControlKind::List;
  std::vector<std::string> notes;
  if (first != control.Keyword || !kind_told || !control.Columns.empty() || !field.Values.empty()) {
    notes.push_back(first);
  }
  for (const FormatColumn& column : control.Columns) {
    std::string line = "  column " + WithoutHotKey(column.Heading);
    if (!column.Picture.empty()) line += (column.Heading.empty() ? "" : " ") + column.Picture;
    notes.push_back(line);
  }
  for (const std::string& value : field.Values) notes.push_back("  value " + value);
  return notes;
}

}  // namespace

std::string AttributeWords(uint32_t attributes) {
  static constexpr std::pair<uint32_t, const char*> Words[] = {
      {Req, "REQ"}, {ReadOnly, "READONLY"}, {Disable, "DISABLE"}, {Hide, "HIDE"}, {Skip, "SKIP"}};
  std::string words;
  for (const auto& [bit, word] : Words) {
    if ((attributes & bit) == 0) continue;
    if (!words.empty()) words += ' ';
    words += word;
  }
  return words;
}

std::vector<std::string> HiddenControls(const WindowStructure& window) {
  std::vector<std::string> hidden;
  for (const Control& control : window.Controls) {
    if ((control.Attributes & Hide) == 0 || IsField(control)) continue;
    std::string named = control.Keyword;
    if (!control.Text.empty()) {
      named += " '" + WithoutHotKey(control.Text) + "'";
    } else if (!control.Use.empty()) {
      named += " " + control.Use;
    }
    hidden.push_back(std::move(named));
  }
  return hidden;
}

std::vector<char> GridCharacters(const WindowStructure& window, bool same_id) {
  char alpha = 'a';
  char numeric = '9';
  std::vector<char> grid(window.Controls.size(), ' ');
  for (size_t i = 0; i < window.Controls.size(); ++i) {
    const Control& control = window.Controls[i];
    if (!HasIdChar(control)) continue;
    const bool is_numeric = IsNumericPicture(control.Picture);
    char& counter = is_numeric ? numeric : alpha;
    grid[i] = counter;
    if (!same_id) counter = NextIdChar(counter, !is_numeric);
  }
  return grid;
}

std::vector<WindowField> ListFields(const WindowStructure& window, const WindowLayout& layout,
                                    const std::vector<char>& grid, bool same_id) {
  const std::vector<Control>& controls = window.Controls;
  // What each control inherits from the structures around it: HIDE and its pages.
  std::vector<uint32_t> hidden(controls.size(), 0);
  std::vector<std::string> pages(controls.size());
  std::vector<std::vector<std::string>> values(controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& control = controls[i];
    if (control.Parent >= 0) {
      hidden[i] = hidden[control.Parent];
      pages[i] = pages[control.Parent];
      if (control.Kind == ControlKind::Radio &&
          controls[control.Parent].Kind == ControlKind::Option) {
        values[control.Parent].push_back(WithoutHotKey(control.Text));
      }
    }
    hidden[i] |= control.Attributes & Hide;
    if (control.Kind == ControlKind::Tab) {
      pages[i] += (pages[i].empty() ? "" : " / ") + WithoutHotKey(control.Text);
    }
  }

  std::vector<WindowField> entry;
  std::vector<WindowField> display;
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& control = controls[i];
    if (!IsField(control)) continue;
    WindowField field;
    field.ControlIndex = static_cast<int>(i);
    field.Kind = control.Kind;
    field.Attributes = control.Attributes | hidden[i];
    field.Section =
        control.Kind == ControlKind::String || (field.Attributes & (ReadOnly | Disable)) != 0
            ? FieldSection::Display
            : FieldSection::Entry;
    if (grid[i] != ' ' && !same_id) field.IdChar = std::string(1, grid[i]);
    field.Use =
        control.Kind == ControlKind::Button ? "'" + WithoutHotKey(control.Text) + "'" : control.Use;
    field.Format = FormatWord(control);
    field.Page = pages[i];
    field.Values = values[i];
    field.Cell = layout.Boxes[i];
    field.Notes = FieldNotes(control, field);
    (field.Section == FieldSection::Entry ? entry : display).push_back(std::move(field));
  }
  entry.insert(entry.end(), std::make_move_iterator(display.begin()),
               std::make_move_iterator(display.end()));
  return entry;
}

}  // namespace lymvex::windows
