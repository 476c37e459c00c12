#include "report/data_report.h"

#include "platform/codepage/cp437.h"
#include "report/report_layout.h"

namespace lymvex {

namespace {

class DocumentReportWriter : public FormatWriter {
 public:
  DocumentReportWriter(DocumentRun& run, const ReportRun& print, std::string_view source,
                       std::string (*document)(const TypedSource&))
      : run_(run), print_(print), document_(document) {
    source_.Source = source;
    source_.SameId = SameIdForAll(run);
  }

  ReportEnd Screen(int, bool found) override {
    if (!found) return ReportEnd::Completed;
    std::optional<TypedScreen> screen = ReadTypedScreen(run_);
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

  ReportEnd Finish() override { return WriteDocument(run_, print_, document_(source_)); }

  void Discard() override {}

 private:
  DocumentRun& run_;
  const ReportRun& print_;
  std::string (*document_)(const TypedSource&);
  TypedSource source_;
};

}  // namespace

std::unique_ptr<FormatWriter> DocumentWriter(DocumentRun& run, const ReportRun& print,
                                             std::string_view source,
                                             std::string (*document)(const TypedSource&)) {
  return std::make_unique<DocumentReportWriter>(run, print, source, document);
}

ReportEnd WriteDocument(DocumentRun& run, const ReportRun& print, std::string_view document) {
  const bool opened = print.Descriptor >= 0
                          ? OpenReportOnDescriptor(run, print.Descriptor, print.DescriptorName, {},
                                                   print.DescriptorGiven)
                          : OpenReport(run, print.OnOpenFailure, {}, print.Place);
  if (!opened) return ReportEnd::OpenFailed;
  WriteReportBytes(run, document);
  return CloseReport(run) ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

std::string NameAsUtf8(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    char32_t ch;
    i += platform::Utf8CharAt(name, i, ch);
    if (ch == platform::NotACharacter) return platform::Cp437ToUtf8(name);
  }
  return std::string(name);
}

}  // namespace lymvex
