// Protocols written for the report tests, and the PDF tools of poppler that read a report
// back: the words with their boxes in mm (pdftotext -bbox), the page count, the fonts.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace scopra::test {

// A protocol made from the fixture protocol (tests/data/protocol/full.txt: windows,
// numeric and switch results, two plug-ins, a short curve) with its BASIC component, time
// and result replaced; no result line when `result` is empty.
std::string WriteFixtureProtocol(const QString& dir, const QString& name,
                                 const std::string& component, int time, std::optional<int> result);

struct PdfWord {
    QString text;
    int page = 0;                                   // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // mm from the page's top left
};
std::vector<PdfWord> PdfWords(const QString& pdf);
// The words of one page, in reading order, joined by blanks.
QString PdfPageText(const std::vector<PdfWord>& words, int page);
// The first word with that text on that page (null when none).
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text, int page = 1);
int PdfPageCount(const QString& pdf);
// The standard output of a tool (see pdf_tools.h).
QString RunTool(const QString& program, const QStringList& args);

}  // namespace scopra::test
