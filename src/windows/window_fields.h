// The fields of a window as the report lists them. Entry fields: ENTRY, SPIN, COMBO, TEXT, CHECK,
// OPTION (its RADIOs' texts as values), LIST (FROM and its FORMAT's columns) and the buttons;
// display fields: a STRING with a picture or a variable, and any of those marked READONLY or
// DISABLE. Each tells its Id character, USE, picture, the attributes a maintainer asks about and
// the TAB page it lives on; the fields keep their source order, the dialect's order of entry.
#pragma once

#include <string>
#include <vector>

#include "windows/window_geometry.h"
#include "windows/window_model.h"

namespace lymvex::windows {

enum class FieldSection { Entry, Display };

struct WindowField {
  FieldSection Section = FieldSection::Entry;
  int ControlIndex = 0;
  ControlKind Kind = ControlKind::Entry;
  std::string IdChar;       // empty when the field has none or all share one
  std::string Use;          // the variable or "?" equate; a button's text between apostrophes
  std::string Format;       // the picture, or the kind's word ("Button", "CheckBox", ...)
  uint32_t Attributes = 0;  // HIDE also when a structure around it is
  std::string Page;         // the TAB captions around it, outermost first, joined by " / "
  std::vector<std::string> Values;  // an OPTION's RADIO texts
  CellBox Cell;
  // The lines the text report prints under the field: its kind, page and attributes, then a
  // list's columns or an option's values; none when the format tells all.
  std::vector<std::string> Notes;
};

// The Id characters of the window's controls in source order, as the screens' sequences hand
// them out: numeric pictures count down from "9", the other fields up from "a"; ' ' for a
// control drawn without one. With SameId every field is drawn with the counter's first character.
std::vector<char> GridCharacters(const WindowStructure& window, bool same_id);

std::vector<WindowField> ListFields(const WindowStructure& window, const WindowLayout& layout,
                                    const std::vector<char>& grid, bool same_id);

// The controls HIDE at start that are no field (a field lists its HIDE), each as the drawing's
// note names it: "PROGRESS ?Progress", "PROMPT 'Name:'".
std::vector<std::string> HiddenControls(const WindowStructure& window);

// "REQ READONLY DISABLE HIDE SKIP", those that are set.
std::string AttributeWords(uint32_t attributes);

}  // namespace lymvex::windows
