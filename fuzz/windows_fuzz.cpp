// Any bytes as a source of the Windows dialect: every window read, drawn, listed and written in
// the data formats stays within the drawing's bounds, gives valid JSON and a page that no source
// text can add markup to.
#include <string_view>

#include "data_formats_check.h"
#include "report/data_report.h"
#include "report/windows_road.h"
#include "windows/window_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  TypedSource reported;
  reported.Source = "source.clw";
  reported.SameId = size > 0 && (data[0] & 1) != 0;
  for (windows::WindowStructure& window : windows::ReadWindows(source)) {
    auto documented = std::make_shared<const windows::DocumentedWindow>(
        windows::DocumentWindow(std::move(window), reported.SameId));
    const windows::CellBox& frame = documented->Drawn.Layout.Frame;
    if (frame.Col + frame.Cols > windows::MaxColumns || frame.Rows > windows::MaxRows) abort();
    if (documented->Drawn.Drawings.size() > windows::MaxDrawings) abort();
    reported.Screens.push_back(WindowScreen(std::move(documented)));
  }
  fuzzing::CheckDataFormats(reported, {"div", "input", "label", "br"});
  return 0;
}
