#include "report/window_mockup.h"

#include <algorithm>
#include <map>
#include <vector>

#include "report/data_report.h"

namespace lymvex {

using windows::CellBox;
using windows::Control;
using windows::ControlArea;
using WindowControl = windows::ControlKind;

const char WindowMockupStyle[] = R"(<style>
.win{display:inline-block;position:relative;margin:.4em 0 1em;border:2px solid #0a246a;background:#d4d0c8;font-family:"MS Sans Serif",Tahoma,"DejaVu Sans",sans-serif;color:#000;line-height:1.15}
.win .title{background:#0a246a;color:#fff;font-weight:bold;padding:1px 4px;white-space:nowrap;overflow:hidden}
.win .menu{background:#d4d0c8;border-bottom:1px solid #808080;padding:1px 2px;white-space:nowrap}
.win .menu span{margin-right:1em}
.win .area{position:relative;overflow:hidden}
.win .tools{border-bottom:1px solid #808080}
.win input.pg{display:none}
.win .c{position:absolute;box-sizing:border-box;overflow:hidden;white-space:nowrap}
.win .box{outline:1px solid #cfcbc3}
.win .k-label,.win .k-group,.win .k-option{overflow:visible}
.win .k-entry,.win .k-spin,.win .k-combo,.win .k-text,.win .k-list{background:#fff;border:1px solid #404040}
.win .k-button{background:#e0ddd6;border:2px outset #f4f2ee;text-align:center}
.win .k-group,.win .k-option,.win .k-box,.win .k-panel,.win .k-sheet{border:1px solid #808080}
.win .k-group>span,.win .k-option>span{position:relative;top:-.7em;left:.4em;background:#d4d0c8;padding:0 .2em}
.win .k-image{background:repeating-linear-gradient(45deg,#c8c8c8 0 4px,#e8e8e8 4px 8px);color:#333}
.win .k-line{border-top:1px solid #404040}
.win .k-other{border:1px dashed #606060;color:#555}
.win .list-head{display:flex;background:#d4d0c8;border-bottom:1px solid #808080}
.win .list-head span{flex:none;overflow:hidden;border-right:1px solid #808080;padding:0 2px;box-sizing:border-box}
.win label.tab{position:absolute;background:#c0bcb4;border:1px solid #808080;border-bottom:none;padding:0 .5em;cursor:pointer;white-space:nowrap;box-sizing:border-box}
.win .on-page{display:none}
</style>
)";

namespace {

// Whole pixels, so that every edge is crisp.
std::string Px(double value) {
  return std::to_string(static_cast<int64_t>(value + (value < 0 ? -0.5 : 0.5))) + "px";
}

const char* KindClass(WindowControl kind) {
  switch (kind) {
    case WindowControl::Entry:
      return "entry";
    case WindowControl::Spin:
      return "spin";
    case WindowControl::Combo:
      return "combo";
    case WindowControl::Text:
      return "text";
    case WindowControl::List:
      return "list";
    case WindowControl::Button:
      return "button";
    case WindowControl::Group:
      return "group";
    case WindowControl::Option:
      return "option";
    case WindowControl::Box:
      return "box";
    case WindowControl::Panel:
      return "panel";
    case WindowControl::Sheet:
      return "sheet";
    case WindowControl::Image:
      return "image";
    case WindowControl::Line:
      return "line";
    case WindowControl::Prompt:
    case WindowControl::String:
    case WindowControl::Check:
    case WindowControl::Radio:
      return "label";
    default:
      return "other";
  }
}

// A control's box in dialog units inside its area: its AT where written, the drawing's cells
// where not.
struct UnitBox {
  int64_t X, Y, Width, Height;
};

UnitBox UnitsOf(const Control& control, const CellBox& cells, const CellBox& area) {
  UnitBox box{control.At.X.value_or((cells.Col - area.Col) * 4),
              control.At.Y.value_or((cells.Row - area.Row) * 8),
              control.At.Width ? std::abs(*control.At.Width) : cells.Cols * 4,
              control.At.Height ? std::abs(*control.At.Height) : cells.Rows * 8};
  if (control.At.Width && *control.At.Width < 0) box.X -= box.Width;
  if (control.At.Height && *control.At.Height < 0) box.Y -= box.Height;
  // Past the largest drawing, nothing is seen.
  box.X = std::clamp<int64_t>(box.X, -4096, 4096);
  box.Y = std::clamp<int64_t>(box.Y, -4096, 4096);
  box.Width = std::clamp<int64_t>(box.Width, 0, 4096);
  box.Height = std::clamp<int64_t>(box.Height, 1, 4096);
  return box;
}

constexpr int64_t TabHeight = 11;  // dialog units

class Mockup {
 public:
  Mockup(const windows::DocumentedWindow& window, size_t number)
      : doc_(window), window_(window.Window), prefix_("w" + std::to_string(number)) {
    const int64_t points = window_.FontSize > 0 ? std::clamp<int64_t>(window_.FontSize, 6, 24) : 8;
    // A dialog unit: a quarter of the font's average character width, an eighth of its height.
    const double font_px = static_cast<double>(points) * 96.0 / 72.0;
    font_px_ = font_px;
    dx_ = font_px * 0.55 / 4.0;
    dy_ = font_px * 1.25 / 8.0;
    areas_ = windows::AreasOf(window_);
    chains_.resize(window_.Controls.size());
    hidden_.resize(window_.Controls.size());
    for (size_t i = 0; i < window_.Controls.size(); ++i) {
      const Control& control = window_.Controls[i];
      if (control.Parent >= 0) {
        chains_[i] = chains_[control.Parent];
        hidden_[i] = hidden_[control.Parent];
      }
      hidden_[i] = hidden_[i] || (control.Attributes & windows::Hide) != 0;
      if (control.Kind == WindowControl::Tab) chains_[i].push_back(static_cast<int>(i));
    }
  }

  std::string Markup() {
    const windows::WindowLayout& layout = doc_.Drawn.Layout;
    std::string out = "<div class=\"win\" style=\"font-size:" + Px(font_px_) + "\">\n";
    out += "<div class=\"title\">" + Cp437HtmlEscaped(windows::WithoutHotKey(window_.Title)) +
           "&nbsp;</div>\n";
    if (layout.MenuRow >= 0) {
      out += "<div class=\"menu\">";
      for (size_t i = 0; i < window_.Controls.size(); ++i) {
        const Control& control = window_.Controls[i];
        if (hidden_[i] || control.Parent < 0) continue;
        if (window_.Controls[control.Parent].Kind != WindowControl::Menubar) continue;
        out += "<span>" + Cp437HtmlEscaped(windows::WithoutHotKey(control.Text)) + "</span>";
      }
      out += "</div>\n";
    }
    if (layout.Toolbar.Rows > 0) {
      out += Area("area tools", layout.Toolbar, ControlArea::Toolbar);
    }
    out += Area("area client", layout.Client, ControlArea::Client);
    out += "</div>\n";
    return out;
  }

  // The rules that show each page's controls while its tab (and the tabs around it) are chosen.
  std::string PageRules() const {
    std::string rules;
    for (const auto& [chain, name] : chain_classes_) {
      std::string selector;
      for (const int tab : chain) selector += "#" + TabId(tab) + ":checked~";
      rules += ".win " + selector + "." + name + "{display:block}\n";
    }
    for (const int tab : tabs_) {
      rules += ".win #" + TabId(tab) + ":checked~label[for=\"" + TabId(tab) +
               "\"]{background:#d4d0c8;font-weight:bold;z-index:1}\n";
    }
    return rules;
  }

 private:
  std::string TabId(int tab) const { return prefix_ + "t" + std::to_string(tab); }

  std::string PageClass(const std::vector<int>& chain) {
    if (chain.empty()) return "";
    auto [at, added] =
        chain_classes_.emplace(chain, prefix_ + "p" + std::to_string(chain_classes_.size()));
    return " on-page " + at->second;
  }

  std::string Place(const UnitBox& box) const {
    return "left:" + Px(static_cast<double>(box.X) * dx_) +
           ";top:" + Px(static_cast<double>(box.Y) * dy_) +
           ";width:" + Px(static_cast<double>(box.Width) * dx_) +
           ";height:" + Px(static_cast<double>(box.Height) * dy_);
  }

  std::string Area(const std::string& css, const CellBox& cells, ControlArea which) {
    const double width = static_cast<double>(
        window_.At.Width && which == ControlArea::Client ? *window_.At.Width : cells.Cols * 4);
    const double height = static_cast<double>(
        window_.At.Height && which == ControlArea::Client ? *window_.At.Height : cells.Rows * 8);
    std::string inner;
    // The page buttons come first: the rules find the pages after them.
    if (which == ControlArea::Client) {
      for (size_t i = 0; i < window_.Controls.size(); ++i) {
        const Control& control = window_.Controls[i];
        if (control.Kind != WindowControl::Tab || control.Parent < 0 || hidden_[i]) continue;
        const bool first = std::find_if(window_.Controls.begin() + control.Parent + 1,
                                        window_.Controls.begin() + static_cast<long>(i),
                                        [&](const Control& other) {
                                          return other.Parent == control.Parent &&
                                                 other.Kind == WindowControl::Tab &&
                                                 (other.Attributes & windows::Hide) == 0;
                                        }) == window_.Controls.begin() + static_cast<long>(i);
        tabs_.push_back(static_cast<int>(i));
        inner += "<input type=\"radio\" class=\"pg\" name=\"" + prefix_ + "s" +
                 std::to_string(control.Parent) + "\" id=\"" + TabId(static_cast<int>(i)) + "\"" +
                 (first ? " checked" : "") + ">\n";
      }
    }
    for (size_t i = 0; i < window_.Controls.size(); ++i) {
      if (areas_[i] != which || hidden_[i]) continue;
      inner += Piece(static_cast<int>(i), cells);
    }
    return "<div class=\"" + css + "\" style=\"width:" + Px(width * dx_) +
           ";height:" + Px(height * dy_) + "\">\n" + inner + "</div>\n";
  }

  std::string Piece(int index, const CellBox& area) {
    const Control& control = window_.Controls[index];
    const CellBox& cells = doc_.Drawn.Layout.Boxes[index];
    UnitBox box = UnitsOf(control, cells, area);
    if (control.Kind == WindowControl::Sheet) {
      // The strip of tabs stands in the sheet's top edge.
      box.Y += TabHeight;
      box.Height = std::max<int64_t>(box.Height - TabHeight, 1);
    }
    const std::string text = Cp437HtmlEscaped(windows::WithoutHotKey(control.Text));
    const std::string page = PageClass(chains_[index]);
    const std::string open = "<div class=\"c box k-" + std::string(KindClass(control.Kind)) + page +
                             "\" style=\"" + Place(box) + "\"";
    switch (control.Kind) {
      case WindowControl::Tab:
        return TabLabel(index);
      case WindowControl::Menubar:
      case WindowControl::Menu:
      case WindowControl::Item:
      case WindowControl::Toolbar:
        return "";
      case WindowControl::Check:
        return open + ">&#9744; " + text + "</div>\n";
      case WindowControl::Radio:
        return open + ">&#9675; " + text + "</div>\n";
      case WindowControl::Group:
      case WindowControl::Option:
        return open + "><span>" + text + "</span></div>\n";
      case WindowControl::Image:
        return open + ">" + Cp437HtmlEscaped(control.File) + "</div>\n";
      case WindowControl::List: {
        std::string head = "<div class=\"list-head\">";
        for (const windows::FormatColumn& column : control.Columns) {
          const double width = static_cast<double>(std::min<int64_t>(column.Width, 4096)) * dx_;
          head += "<span style=\"width:" + Px(width) + "\">" +
                  Cp437HtmlEscaped(windows::WithoutHotKey(column.Heading)) + "&nbsp;</span>";
        }
        return open + ">" + head + "</div></div>\n";
      }
      case WindowControl::Entry:
      case WindowControl::Spin:
      case WindowControl::Combo:
      case WindowControl::Text:
      case WindowControl::Sheet:
      case WindowControl::Box:
      case WindowControl::Panel:
      case WindowControl::Line:
        return open + "></div>\n";
      case WindowControl::Prompt:
      case WindowControl::String:
      case WindowControl::Button:
        return open + ">" + (control.Picture.empty() ? text : Cp437HtmlEscaped(control.Picture)) +
               "</div>\n";
      default:
        return open + ">" + Cp437HtmlEscaped(control.Keyword) + "</div>\n";
    }
  }

  // A tab's caption in its sheet's strip, placed after the tabs before it.
  std::string TabLabel(int tab) {
    const Control& control = window_.Controls[tab];
    const int sheet = control.Parent;
    if (sheet < 0) return "";
    const CellBox& area = doc_.Drawn.Layout.Client;
    const UnitBox sheet_box =
        UnitsOf(window_.Controls[sheet], doc_.Drawn.Layout.Boxes[sheet], area);
    int64_t offset = 4;
    for (int i = sheet + 1; i < tab; ++i) {
      const Control& other = window_.Controls[i];
      if (other.Parent == sheet && other.Kind == WindowControl::Tab && !hidden_[i]) {
        offset += static_cast<int64_t>(windows::WithoutHotKey(other.Text).size()) * 4 + 12;
      }
    }
    const std::string caption = windows::WithoutHotKey(control.Text);
    const UnitBox box{sheet_box.X + offset, sheet_box.Y,
                      static_cast<int64_t>(caption.size()) * 4 + 10, TabHeight};
    return "<label class=\"tab" + PageClass(chains_[sheet]) + "\" for=\"" + TabId(tab) +
           "\" style=\"" + Place(box) + "\">" + Cp437HtmlEscaped(caption) + "</label>\n";
  }

  const windows::DocumentedWindow& doc_;
  const windows::WindowStructure& window_;
  std::string prefix_;
  double font_px_ = 0, dx_ = 0, dy_ = 0;
  std::vector<ControlArea> areas_;
  std::vector<std::vector<int>> chains_;
  std::vector<bool> hidden_;
  std::vector<int> tabs_;
  std::map<std::vector<int>, std::string> chain_classes_;
};

}  // namespace

WindowMockupParts WindowMockup(const windows::DocumentedWindow& window, size_t number) {
  Mockup mockup(window, number);
  WindowMockupParts parts;
  parts.Markup = mockup.Markup();
  parts.Rules = mockup.PageRules();
  return parts;
}

}  // namespace lymvex
