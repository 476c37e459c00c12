// The report's data formats beside the printed text: JSON for programs (one document per source,
// its screens, their rows and fields) and one self-contained HTML page for people. Both are made
// from the typed screens the one reader gives (typed_screen.h), never from the source again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "report/report_formats.h"
#include "report/typed_screen.h"

namespace lymvex {

std::string JsonReport(const TypedSource& source);
std::string HtmlReport(const TypedSource& source);

// The writer of a document made from the whole source: it gathers every screen found, then
// opens the report as the text report does, writes the document and closes it.
std::unique_ptr<FormatWriter> DocumentWriter(DocumentRun& run, const ReportRun& print,
                                             std::string_view source,
                                             std::string (*document)(const TypedSource&));

// Opens the report as the text report does, writes the document whole and closes it.
ReportEnd WriteDocument(DocumentRun& run, const ReportRun& print, std::string_view document);

// Text for an HTML page: markup characters as references, control characters (which no record
// holds any more but a file name may) as the replacement character.
std::string HtmlEscaped(std::string_view utf8);
// The same for a text of the records, in code page 437.
std::string Cp437HtmlEscaped(std::string_view bytes);

// The source's name as valid UTF-8: kept as it is when it already is, else read as code page 437.
std::string NameAsUtf8(std::string_view name);

}  // namespace lymvex
