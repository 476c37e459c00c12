// The columns a LIST or COMBO's FORMAT string declares: each field-specifier's width in dialog
// units, its heading between "~" and its picture between "@". Groups ("[...]") are looked
// through; a group's own heading is not a column's.
#pragma once

#include <string_view>
#include <vector>

#include "windows/window_model.h"

namespace lymvex::windows {

// A string cut short (a "~" or "@" that never closes) gives what stands up to its end.
std::vector<FormatColumn> FormatColumns(std::string_view format);

}  // namespace lymvex::windows
