#include "report/data_report.h"

#include "platform/codepage/cp437.h"
#include "report/report_layout.h"

namespace lymvex {

namespace {

// The length of the UTF-8 sequence that starts at text[i], or 0 when none is valid there.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  uint32_t point = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i + k) & 0x3F);
  }
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  return point < min || point > 0x10FFFF || surrogate ? 0 : length;
}

class DocumentReportWriter : public FormatWriter {
 public:
  DocumentReportWriter(const ReportRun& run, std::string_view source,
                       std::string (*document)(const TypedSource&))
      : run_(run), document_(document) {
    source_.Source = source;
    source_.SameId = SameIdForAll();
  }

  ReportEnd Screen(int, bool found) override {
    if (!found) return ReportEnd::Completed;
    std::optional<TypedScreen> screen = ReadTypedScreen();
    // Records the work file failed to give back would be missing from the data; nothing is
    // written then.
    if (!screen) return ReportEnd::WorkFileFailed;
    source_.Screens.push_back(std::move(*screen));
    return ReportEnd::Completed;
  }

  ReportEnd Typed(int, const TypedScreen& screen) override {
    source_.Screens.push_back(screen);
    return ReportEnd::Completed;
  }

  ReportEnd Finish() override { return WriteDocument(run_, document_(source_)); }

  void Discard() override {}

 private:
  const ReportRun& run_;
  std::string (*document_)(const TypedSource&);
  TypedSource source_;
};

}  // namespace

std::unique_ptr<FormatWriter> DocumentWriter(const ReportRun& run, std::string_view source,
                                             std::string (*document)(const TypedSource&)) {
  return std::make_unique<DocumentReportWriter>(run, source, document);
}

ReportEnd WriteDocument(const ReportRun& run, std::string_view document) {
  const bool opened =
      run.Descriptor >= 0
          ? OpenReportOnDescriptor(run.Descriptor, run.DescriptorName, {}, run.DescriptorGiven)
          : OpenReport(run.OnOpenFailure, {}, run.Place);
  if (!opened) return ReportEnd::OpenFailed;
  WriteReportBytes(document);
  return CloseReport() ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

std::string NameAsUtf8(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    const size_t length = Utf8SequenceAt(name, i);
    if (length == 0) return platform::Cp437ToUtf8(name);
    i += length;
  }
  return std::string(name);
}

}  // namespace lymvex
