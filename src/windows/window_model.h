// A WINDOW or APPLICATION structure of the Windows dialect as its source declares it: the window
// with its title, place and font, and its controls in source order, each knowing the structure
// (SHEET, TAB, GROUP, OPTION, MENUBAR, MENU, TOOLBAR) it stands in. Positions are the source's
// dialog units; an empty part of an AT stays empty here and gets its default when drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lymvex::windows {

enum class WindowKind { Window, Application };

enum class ControlKind {
  Prompt,
  String,
  Entry,
  Spin,
  Combo,
  Text,
  Button,
  Check,
  Radio,
  Option,
  Group,
  Sheet,
  Tab,
  List,
  Box,
  Panel,
  Line,
  Ellipse,
  Image,
  Region,
  Progress,
  Ole,
  Slider,
  Menubar,
  Menu,
  Item,
  Toolbar,
  Other,
};

// Whether the control opens a structure that END or "." closes.
bool IsStructure(ControlKind kind);

// AT(x,y,width,height): each part may be left out.
struct DialogRect {
  std::optional<int64_t> X, Y, Width, Height;
};

// The attributes a maintainer asks about, as bits.
enum Attribute : uint32_t {
  Req = 1,
  ReadOnly = 2,
  Disable = 4,
  Hide = 8,
  Skip = 16,
};

// One column of a LIST or COMBO's FORMAT string.
struct FormatColumn {
  int64_t Width = 0;  // dialog units
  std::string Heading;
  std::string Picture;  // "@n8", or empty
};

struct Control {
  ControlKind Kind = ControlKind::Other;
  std::string Keyword;              // as written, upper-cased
  std::string Label;                // a label in the line's first column, if any
  std::string Text;                 // the literal's text, escapes decoded, "&" kept
  std::string Picture;              // "@s30", when the first argument is one
  std::string Use;                  // USE's first argument as written: a variable or a "?" equate
  std::string From;                 // FROM's argument as written
  std::string File;                 // an IMAGE's file name
  std::vector<std::string> Values;  // VALUE's literals
  std::vector<FormatColumn> Columns;
  DialogRect At;
  uint32_t Attributes = 0;
  bool Drop = false;  // DROP: a list or combo shown closed
  int Parent = -1;    // index of the structure it stands in; -1 for the window itself
  int64_t SourceLine = 0;
};

struct WindowStructure {
  WindowKind Kind = WindowKind::Window;
  std::string Label;
  std::string Procedure;  // the owning procedure's name and parameters, as the header shows it
  std::string Title;
  DialogRect At;
  std::string FontName;
  int64_t FontSize = 0;  // points; 0 when not given
  std::vector<Control> Controls;
  int64_t SourceLine = 0;  // of the WINDOW or APPLICATION line
  bool Closed = false;     // its END came before the end of the source
};

// A control's text with the hot-key "&" removed ("&&" keeps one).
std::string WithoutHotKey(const std::string& text);

}  // namespace lymvex::windows
