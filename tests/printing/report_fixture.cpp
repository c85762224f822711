/*
 * Helpers for the report tests. WriteFixtureProtocol copies the fixture protocol with a few lines
 * replaced. The PDF helpers run poppler's command-line tools through RunTool and parse their
 * output. PdfWords turns the word boxes of pdftotext into mm with 1-based pages, PdfPageText and
 * FindWord search that list, and PdfPageCount reads the count from pdfinfo.
 */
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <string>
#include <vector>

#include "pdf_tools.h"

namespace scopra::test {

// Works on the raw text. Each replace swaps every exact occurrence of the fixture's component,
// time and Result=2 lines, both with CRLF and with LF endings. An empty result replaces the line
// with nothing, so "\nResult=2\r\n" becomes "\n".
std::string WriteFixtureProtocol(const QString& dir, const QString& name,
                                 const std::string& component, int time,
                                 std::optional<int> result) {
    QFile in(QStringLiteral(SCOPRA_TEST_DATA "/protocol/full.txt"));
    in.open(QIODevice::ReadOnly);
    QByteArray text = in.readAll();
    text.replace("Component=Welle_42", "Component=" + QByteArray::fromStdString(component));
    text.replace("Time=1388534400", "Time=" + QByteArray::number(time));
    const QByteArray line = result ? "Result=" + QByteArray::number(*result) : QByteArray();
    text.replace("\nResult=2\r\n", "\n" + line + (line.isEmpty() ? "" : "\r\n"));
    text.replace("\nResult=2\n", "\n" + line + (line.isEmpty() ? "" : "\n"));
    const QString path = QDir(dir).filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(text);
    // The path goes back in the local file-name encoding, as callers working with std::string
    // paths need it.
    return QFile::encodeName(path).toStdString();
}

// Encodes the program and each argument as local file names, runs the std::string overload from
// pdf_tools.h, and reads its output as UTF-8.
QString RunTool(const QString& program, const QStringList& args) {
    std::vector<std::string> arguments;
    for (const QString& arg : args) {
        arguments.push_back(QFile::encodeName(arg).toStdString());
    }
    return QString::fromUtf8(RunTool(QFile::encodeName(program).toStdString(), arguments).output);
}

std::vector<PdfWord> PdfWords(const QString& pdf) {
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    // One pattern matches both page starts and word elements, so a single pass over the matches
    // keeps the words in document order and tags each with its page.
    static const QRegularExpression kItem(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // pdftotext gives coordinates in points of 1/72 inch, so 72 points become 25.4 mm.
    constexpr double kMm = 25.4 / 72.0;
    int page = 0;
    for (auto it = kItem.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            // The counter starts at 0 and rises at each page tag, so the first page's words get
            // page 1.
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        words.push_back({text, page, m.captured(1).toDouble() * kMm, m.captured(2).toDouble() * kMm,
                         m.captured(3).toDouble() * kMm, m.captured(4).toDouble() * kMm});
    }
    return words;
}

QString PdfPageText(const std::vector<PdfWord>& words, int page) {
    QStringList parts;
    for (const PdfWord& w : words) {
        if (w.page == page) {
            parts << w.text;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// The pointer points into `words`, so it is only valid while that vector lives unchanged.
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text, int page) {
    for (const PdfWord& w : words) {
        if (w.page == page && w.text == text) {
            return &w;
        }
    }
    return nullptr;
}

int PdfPageCount(const QString& pdf) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression kPages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch m = kPages.match(info);
    // -1 when pdfinfo printed no "Pages:" line, for instance for a file it could not read.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace scopra::test
