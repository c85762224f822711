// The reports rendered to PDF and read back with poppler: positions in mm, page counts and
// flow, counts of the family report, fonts, text and vector curves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <set>

#include "pdf_tools.h"
#include "printing/pdf_output.h"
#include "printing/report_bands.h"
#include "printing/report_canvas.h"
#include "report_fixture.h"
#include "util/number_format.h"

namespace scopra {
namespace {

using test::FindWord;
using test::PdfWords;

// 20.108 mm is the 76-pixel left margin at 96 dpi, and 18.854 mm is the A4 top margin of about
// 71.3 pixels. Positions may differ by 0.3 mm.
constexpr double kLeft = 20.108;  // the frame's left edge on every paper
constexpr double kTopA4 = 18.854;
constexpr double kTolerance = 0.3;

// Only a QGuiApplication, as the reports are drawn without widgets. The platform is offscreen
// unless the runner chose one.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "report-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

class ReportPdfTest : public ::testing::Test {
  protected:
    // A fixed head, so its texts can be looked up word by word.
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        head_.userName = QStringLiteral("Hans Meier");
        head_.company = QStringLiteral("Werk Süd");
        head_.programName = QStringLiteral("Scopra");
        head_.versionText = QStringLiteral("V1.0.0.1");
        head_.copyright = QStringLiteral("Copyright-Zeile");
        head_.paperName = QStringLiteral("A4");
        head_.printerName = QStringLiteral("PDF");
    }
    // Names files "<component>_<i>.txt", sixty time units apart, all with the same result.
    std::vector<std::string> Protocols(int count, const char* component = "Welle_42",
                                       int result = 0) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            files.push_back(test::WriteFixtureProtocol(
                dir_.path(), QStringLiteral("%1_%2.txt").arg(QLatin1String(component)).arg(i),
                component, 1388534400 + 60 * i, result));
        }
        return files;
    }
    // Each call writes a new numbered file, so earlier outputs stay for comparison. The decimal
    // character is set to '.' in every call. A failed write or check is recorded, but the path is
    // still returned.
    QString Write(ReportKind kind, const std::vector<std::string>& files,
                  ReportOptions options = {}, const QPageSize& paper = QPageSize(QPageSize::A4)) {
        const QString path = dir_.filePath(QStringLiteral("out%1.pdf").arg(++written_));
        QString error;
        ReportResult result;
        options.numberFormat.decimalChar = '.';
        EXPECT_TRUE(
            WriteReportPdf(path, paper, kind, files, head_, options, nullptr, &result, &error))
            << error.toStdString();
        EXPECT_TRUE(test::PdfChecksClean(QFile::encodeName(path).toStdString()));
        return path;
    }
    // Compares only the left edge of the first word with that text on the page.
    static void ExpectAt(const std::vector<test::PdfWord>& words, const QString& text, double xMm,
                         int page = 1) {
        const test::PdfWord* w = FindWord(words, text, page);
        ASSERT_NE(w, nullptr) << text.toStdString();
        EXPECT_NEAR(w->xMin, xMm, kTolerance) << text.toStdString();
    }

    // The text of the word nearest to (x, y) within a millimetre or two.
    static QString WordAt(const std::vector<test::PdfWord>& words, double xMm, double yMm) {
        QString best;
        double bestDistance = 2.0;
        for (const auto& w : words) {
            if (w.page == 1 && std::abs(w.xMin - xMm) < kTolerance &&
                std::abs(w.yMin - yMm) < bestDistance) {
                best = w.text;
                bestDistance = std::abs(w.yMin - yMm);
            }
        }
        return best;
    }

    QTemporaryDir dir_;
    ReportHeadInfo head_;
    int written_ = 0;
};

TEST_F(ReportPdfTest, PageReportHeadAndBoxesStandWhereTheLayoutPutsThem) {
    const QString pdf = Write(ReportKind::Page, Protocols(1));
    const auto words = PdfWords(pdf);
    // Common head.
    ExpectAt(words, QStringLiteral("Hans"), kLeft + 2.117);
    ExpectAt(words, QStringLiteral("Scopra"), kLeft + 127.0);
    ExpectAt(words, QStringLiteral("Messprotokoll"),
             FindWord(words, QStringLiteral("Messprotokoll"))->xMin);  // centred, present
    // Result and identification.
    ExpectAt(words, QStringLiteral("Ergebnis:"), kLeft + 2.381);
    ExpectAt(words, QStringLiteral("Programm:"), kLeft + 2.381);
    ExpectAt(words, QStringLiteral("Welle_42"), kLeft + 23.283);
    ExpectAt(words, QStringLiteral("Datum:"), kLeft + 47.625);
    const test::PdfWord* result = FindWord(words, QStringLiteral("Ergebnis:"));
    EXPECT_NEAR(result->yMin, kTopA4 + 22.490, 1.0);
    // Box 1 (left column, 20 mm from the paper's edge): window 1, a hysteresis.
    ExpectAt(words, QStringLiteral("Hysterese"), 20.0 + 1.588);
    ExpectAt(words, QStringLiteral("Hyst:"), 20.0 + 22.490);
    const test::PdfWord* hyst = FindWord(words, QStringLiteral("Hysterese"));
    EXPECT_NEAR(hyst->yMin, kTopA4 + 117.740 + 1.588 + 3.0, 1.5);
    // The plug-ins take the free boxes 3 and 4.
    ExpectAt(words, QStringLiteral("Plug-In"), 20.0 + 1.588);
    // The chart's axis title stands clear above the line under the head.
    for (const test::PdfWord& w : words) {
        // Picks the "mm" axis titles right of the chart's left part and below the head, and
        // requires that they end above the line at 114.3 mm.
        if (w.text == QLatin1String("mm") && w.xMin > kLeft + 89.4 && w.yMin > kTopA4 + 100) {
            EXPECT_LT(w.yMax, kTopA4 + 114.300 - 0.3) << "the axis title crosses the line";
        }
    }
    // Foot.
    ExpectAt(words, QStringLiteral("D.1"), kLeft + 1.058);
    // The foot band starts 7.408 mm above the frame's bottom edge, and its text starts 1.058 mm
    // lower.
    EXPECT_NEAR(FindWord(words, QStringLiteral("D.1"))->yMin, kTopA4 + 259.292 - 7.408 + 1.058,
                1.0);
    EXPECT_TRUE(test::PdfPageText(words, 1).contains(QStringLiteral("Seite 1 von 1")));
}

// Texts longer than their label are cut at its edge in their own size, and a user text with
// line breaks and control characters stays on its line instead of overprinting the next.
TEST_F(ReportPdfTest, LongAndMultiLineHeadTextsStayInTheirLabels) {
    // A user name with a line break, a tab and 200 W characters. It must stay on one line, at no
    // less than the smallest font share of the company's height, and end before the label's right
    // edge at kLeft + 2.117 + 52.917.
    head_.userName = QStringLiteral("Hans\nMeier\tQ ") + QString(200, QLatin1Char('W'));
    const auto words = PdfWords(Write(ReportKind::Page, Protocols(1)));
    const test::PdfWord* hans = FindWord(words, QStringLiteral("Hans"));
    const test::PdfWord* meier = FindWord(words, QStringLiteral("Meier"));
    const test::PdfWord* company = FindWord(words, QStringLiteral("Werk"));
    ASSERT_TRUE(hans && meier && company);
    EXPECT_NEAR(meier->yMin, hans->yMin, 0.3) << "the second line joins the first";
    EXPECT_GE((hans->yMax - hans->yMin) / (company->yMax - company->yMin),
              kSmallestFontShare - 0.01)
        << "a long text is cut, not shrunk to nothing";
    for (const test::PdfWord& w : words) {
        if (std::abs(w.yMin - hans->yMin) < 0.3 && w.xMin < kLeft + 60) {
            EXPECT_LE(w.xMax, kLeft + 2.117 + 52.917 + 0.1) << w.text.toStdString();
        }
    }
}

TEST_F(ReportPdfTest, LetterPaperMovesTheFrameUpAndA5IsRefused) {
    const auto words =
        PdfWords(Write(ReportKind::Page, Protocols(1), {}, QPageSize(QPageSize::Letter)));
    ExpectAt(words, QStringLiteral("Ergebnis:"), kLeft + 2.381);
    // On Letter the frame starts 10.054 mm (38 pixels) from the top.
    EXPECT_NEAR(FindWord(words, QStringLiteral("Ergebnis:"))->yMin, 10.054 + 22.490, 1.0);

    QString error;
    // A5 is refused before anything is written, so no file is left. The result may be null.
    EXPECT_FALSE(WriteReportPdf(dir_.filePath(QStringLiteral("a5.pdf")), QPageSize(QPageSize::A5),
                                ReportKind::Page, Protocols(1), head_, {}, nullptr, nullptr,
                                &error));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("a5.pdf"))));
}

TEST_F(ReportPdfTest, ListOf120ProtocolsFlowsOverThreePagesWithShadedRows) {
    const QString pdf = Write(ReportKind::List, Protocols(120));
    EXPECT_EQ(test::PdfPageCount(pdf), 3);
    const auto words = PdfWords(pdf);
    // 47 + 47 + 26 rows over three pages.
    EXPECT_TRUE(test::PdfPageText(words, 1).contains(QStringLiteral("120 Messprotokolle")));
    EXPECT_TRUE(test::PdfPageText(words, 3).contains(QStringLiteral("Seite 3 von 3")));
    ExpectAt(words, QStringLiteral("Ergebnis"), kLeft + 2.0);
    ExpectAt(words, QStringLiteral("Datum"), kLeft + 17.0);
    ExpectAt(words, QStringLiteral("Bauteil"), kLeft + 53.0);
    ExpectAt(words, QStringLiteral("Charge"), kLeft + 94.0);
    ExpectAt(words, QStringLiteral("Teile-SN"), kLeft + 116.5);
    ExpectAt(words, QStringLiteral("Presmon"), kLeft + 146.0);
    ExpectAt(words, QStringLiteral("Progr."), kLeft + 167.217);
    ExpectAt(words, QStringLiteral("CH-7"), kLeft + 93.927);  // a row's batch
    // 47 rows on a full page, 26 on the last.
    int welle = 0;
    for (const auto& w : words) {
        welle += w.text == QLatin1String("Welle_42") && w.page == 3 ? 1 : 0;
    }
    // The last page holds the 26 rows left after two full pages.
    EXPECT_EQ(welle, 120 - 2 * 47);

    // Rows alternate white and light grey: sample the middle of rows 1 and 2 at 100 dpi.
    test::RunTool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                   QStringLiteral("-png"), pdf, dir_.filePath(QStringLiteral("list"))});
    QImage image(dir_.filePath(QStringLiteral("list-1.png")));
    ASSERT_FALSE(image.isNull());
    const auto pixel = [&](double xMm, double yMm) {
        return image.pixelColor(static_cast<int>(xMm / 25.4 * 100),
                                static_cast<int>(yMm / 25.4 * 100));
    };
    // Rows start 25.665 mm below the frame's top and are 4.763 mm high. At 100 dpi, a position in
    // mm maps to mm / 25.4 × 100 pixels, and the second sample is moved up 0.3 mm to stay inside
    // row 2.
    const double rowTop = kTopA4 + 25.665;
    EXPECT_EQ(pixel(kLeft + 50.5, rowTop + 4.763 * 0.5 + 0.1), QColor(Qt::white));
    EXPECT_EQ(pixel(kLeft + 50.5, rowTop + 4.763 * 1.5 - 0.3), QColor(240, 240, 240));
}

TEST_F(ReportPdfTest, PageLimitTwoOfTenPrintsTwoPages) {
    ReportOptions options;
    options.pageLimit = 2;
    const QString pdf = Write(ReportKind::Page, Protocols(10), options);
    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    options.pageLimit = 0;
    options.copies = 2;
    EXPECT_EQ(test::PdfPageCount(Write(ReportKind::Page, Protocols(3), options)), 6);
}

// 49 protocols with result 0 and one without a result: all 50 are drawn and counted. The box shows
// 50 in total, 49 IO and 1 NIO.
TEST_F(ReportPdfTest, FamilyOfOneComponentCountsAndDrawsEveryProtocol) {
    std::vector<std::string> files = Protocols(49);
    files.push_back(test::WriteFixtureProtocol(dir_.path(), QStringLiteral("noresult.txt"),
                                               "Welle_42", 1388534400 + 3600, std::nullopt));
    FamilyReportPage family({});
    ASSERT_TRUE(family.Gather(files, nullptr));
    EXPECT_EQ(family.CurveCount(), 50);
    EXPECT_EQ(family.CountedTotal(), 50);

    const QString pdf = Write(ReportKind::Family, files);
    EXPECT_EQ(test::PdfPageCount(pdf), 1);
    const auto words = PdfWords(pdf);
    // The box's values, in the detail band below the 18.521 mm head.
    const double box = kTopA4 + 18.521;
    // The values lie in the detail band, below the 18.521 mm head.
    EXPECT_EQ(WordAt(words, kLeft + 165.100, box + 3.704), QStringLiteral("50"));
    EXPECT_EQ(WordAt(words, kLeft + 165.100, box + 7.938), QStringLiteral("49"));
    EXPECT_EQ(WordAt(words, kLeft + 165.100, box + 11.377), QStringLiteral("1"));
    EXPECT_EQ(WordAt(words, kLeft + 95.250, box + 12.171), QStringLiteral("1:00:00"));
    ExpectAt(words, QStringLiteral("Bauteil"), kLeft + 2.117);
    ExpectAt(words, QStringLiteral("Welle_42"), kLeft + 21.167);
    ExpectAt(words, QStringLiteral("Erste"), kLeft + 67.733);
    ExpectAt(words, QStringLiteral("Anzahl"), kLeft + 137.584);
    ExpectAt(words, QStringLiteral("50"), kLeft + 165.100);
}

// Two components always show as "Diverse". Without anyComponent, nothing is drawn and the count is
// 0. With it, all five are drawn and counted.
TEST_F(ReportPdfTest, TwoComponentsAreDiverseAndDrawnOnlyWithCompare) {
    std::vector<std::string> files = Protocols(3, "Welle_42");
    const std::vector<std::string> other = Protocols(2, "Zahnrad");
    files.insert(files.end(), other.begin(), other.end());
    for (const bool compare : {false, true}) {
        ReportOptions options;
        options.anyComponent = compare;
        FamilyReportPage family(options);
        ASSERT_TRUE(family.Gather(files, nullptr));
        EXPECT_EQ(family.CurveCount(), compare ? 5 : 0);
        const auto words = PdfWords(Write(ReportKind::Family, files, options));
        const double box = kTopA4 + 18.521;
        EXPECT_EQ(WordAt(words, kLeft + 21.167, box + 4.498), QStringLiteral("Diverse"));
        EXPECT_EQ(WordAt(words, kLeft + 165.100, box + 3.704),
                  compare ? QStringLiteral("5") : QStringLiteral("0"));
    }
}

TEST_F(ReportPdfTest, ColourModesColourTheCurves) {
    // Share of clearly green pixels in the chart of an IO family.
    const auto greenPixels = [&](int colorMode) {
        ReportOptions options;
        options.colorMode = colorMode;
        options.zoomMode = 1;  // the curves fill the chart
        const QString pdf = Write(ReportKind::Family, Protocols(3), options);
        const QString stem = dir_.filePath(QStringLiteral("c%1").arg(colorMode));
        test::RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"),
                                                   QStringLiteral("-png"), pdf, stem});
        QImage image(stem + QStringLiteral("-1.png"));
        int green = 0, grey = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                green += c.green() > c.red() + 50 ? 1 : 0;
                grey +=
                    c.red() == c.green() && c.green() == c.blue() && c.red() > 120 && c.red() < 200
                        ? 1
                        : 0;
            }
        }
        return std::make_pair(green, grey);
    };
    const auto colour = greenPixels(1);
    const auto gray = greenPixels(2);
    const auto black = greenPixels(0);
    // Mode 1 draws green curves, mode 2 draws them in grey, with more grey than colour shows and
    // no green, and mode 0 has no green either.
    EXPECT_GT(colour.first, 10);
    EXPECT_EQ(gray.first, 0);
    EXPECT_GT(gray.second, colour.second);
    EXPECT_EQ(black.first, 0);
}

TEST_F(ReportPdfTest, FontsAreEmbeddedTextIsRealAndCurvesAreVectors) {
    const QString pdf = Write(ReportKind::Page, Protocols(1));
    const QString fonts = test::RunTool(QStringLiteral("pdffonts"), {pdf});
    // pdffonts prints two header lines before one line per font, and each font must be Liberation
    // Sans with "yes" in a column.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        EXPECT_TRUE(line.contains(QStringLiteral("LiberationSans"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
    }
    const QString images =
        test::RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // pdfimages -list prints two header lines and one line per image.
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2)  // header only
        << images.toStdString();
}

// Pages are drawn on several threads at once and written in their order; a cancel between
// pages ends the job without leaving a file, whole or partial.
TEST_F(ReportPdfTest, PagesDrawnOnThreadsKeepTheirOrderAndCancelLeavesNoFile) {
    const std::vector<std::string> files = Protocols(40);
    const QString path = Write(ReportKind::Page, files);
    const auto words = PdfWords(path);
    ASSERT_EQ(test::PdfPageCount(path), 40);
    // Page n must hold the file of protocol n − 1 and read "Seite n von 40", showing that threaded
    // drawing kept the order.
    for (int page = 1; page <= 40; ++page) {
        const QString text = test::PdfPageText(words, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Welle_42_%1.txt").arg(page - 1)))
            << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von 40").arg(page))) << "page " << page;
    }

    class CancelAt : public ReportProgress {
      public:
        // Pages are counted from 1, so refusing from page 12 on leaves pages 1 to 11 printed.
        bool PageStarting(int page, int) override { return page < 12; }
    } cancel;
    const QString cancelled = dir_.filePath(QStringLiteral("cancelled.pdf"));
    QString error;
    ReportResult result;
    EXPECT_FALSE(WriteReportPdf(cancelled, QPageSize(QPageSize::A4), ReportKind::Page, files, head_,
                                {}, &cancel, &result, &error));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.pagesPrinted, 11);
    EXPECT_FALSE(QFileInfo::exists(cancelled));
    // Only out1.pdf from the first report may remain, with no other .pdf and no .tmp file,
    // including hidden ones.
    EXPECT_EQ(QDir(dir_.path())
                  .entryList({QStringLiteral("*.pdf"), QStringLiteral("*.tmp")},
                             QDir::Files | QDir::Hidden)
                  .size(),
              1)
        << "only the first report, no temporary file left";
}

// Pages drawn on several threads each format their protocol's values with that protocol's own
// automatic decimals: every page of a long report reads exactly as the protocol printed alone.
TEST_F(ReportPdfTest, EveryPageOfAThreadedReportEqualsItsProtocolPrintedAlone) {
    constexpr int kCount = 300;
    std::vector<std::string> files;
    for (int i = 0; i < kCount; ++i) {
        const std::string path = test::WriteFixtureProtocol(
            dir_.path(), QStringLiteral("p%1.txt").arg(i), "Welle_42", 1388534400 + 60 * i, 0);
        // Ranges from 0.001 to 1000 in X and 0.01 to 100 in Y: 0 to 6 automatic decimals.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        // Exponents run through i % 7 − 3 (−3 to 3) and i % 5 − 2 (−2 to 2). For instance, i = 8
        // gives "Zoom=0 1e-2 0 1e1".
        const QByteArray zoom =
            "Zoom=0 1e" + QByteArray::number(i % 7 - 3) + " 0 1e" + QByteArray::number(i % 5 - 2);
        // Replaces the fixture's exact Zoom line. If it were not found, every page would match,
        // and the distinct count at the end would catch it.
        text.replace("Zoom=0.0 20,0 -10 1.5E3", zoom);
        // The file is truncated, the position is moved back to the start, and the new text is
        // written in place.
        file.resize(0);
        file.seek(0);
        file.write(text);
        files.push_back(path);
    }
    ReportOptions options;
    options.numberFormat = NumberFormat{'.', 6, 4};
    const auto words = PdfWords(Write(ReportKind::Page, files, options));

    // Every word of a page with its place, but for what differs between the report and the
    // protocol printed alone: the right-aligned "Seite n von m" and the time of printing.
    static const QRegularExpression kTime(QStringLiteral("^\\d+:\\d\\d:\\d\\d$"));
    const auto placedWords = [](const std::vector<test::PdfWord>& all, int page) {
        const test::PdfWord* of = FindWord(all, QStringLiteral("von"), page);
        std::vector<std::string> placed;
        for (const test::PdfWord& w : all) {
            // A word on the line of "von", within 0.5 mm of its height and starting up to 25 mm
            // left of it, belongs to the page count, whose place shifts with its digits.
            const bool pageCount =
                of != nullptr && std::abs(w.yMin - of->yMin) < 0.5 && w.xMin > of->xMin - 25;
            if (w.page == page && !pageCount && !kTime.match(w.text).hasMatch()) {
                // Each word is kept with its position rounded to 0.1 mm, and the sorted list makes
                // the comparison independent of reading order.
                placed.push_back(QStringLiteral("%1 @%2,%3")
                                     .arg(w.text)
                                     .arg(w.xMin, 0, 'f', 1)
                                     .arg(w.yMin, 0, 'f', 1)
                                     .toStdString());
            }
        }
        std::sort(placed.begin(), placed.end());
        return placed;
    };
    std::set<std::vector<std::string>> distinct;
    for (int i = 0; i < kCount; ++i) {
        const auto page = placedWords(words, i + 1);
        // Each single print writes another file, so this loop adds 300 PDFs to the directory.
        const auto alone = placedWords(PdfWords(Write(ReportKind::Page, {files[i]}, options)), 1);
        // More than 100 words, so equality cannot hold on an almost empty page.
        ASSERT_GT(alone.size(), 100u);
        EXPECT_EQ(page, alone) << "page " << i + 1;
        distinct.insert(page);
    }
    // More than seven distinct pages show the changed ranges really led to different decimals.
    EXPECT_GT(distinct.size(), 7u) << "the protocols print with different decimals";
}

}  // namespace
}  // namespace scopra
