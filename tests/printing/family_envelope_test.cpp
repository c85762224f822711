// The family report with the envelope of its IO curves: the band and the median under the
// curves with a legend line, as the print dialog's option and `scopra-cli print --envelope`
// ask for it; without IO curves the page and the command line say why.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "../cli/run_cli.h"
#include "chart/chart_look.h"
#include "pdf_tools.h"
#include "printing/pdf_output.h"
#include "printing/report_bands.h"
#include "report_fixture.h"

namespace scopra {
namespace {

// Creates one QGuiApplication for the whole test process, so the reports can be drawn without a
// display. The offscreen platform is set only when the environment names no platform. argc and
// argv are static because Qt requires them to stay valid for as long as the application object
// lives.
void App() {
    static int argc = 1;
    static char name[] = "family-envelope-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The function-local static is built on the first call only, so each later SetUp reuses the
    // same application; it is never deleted.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Each test gets its own temporary folder for the protocol files and PDFs it writes; by default
// QTemporaryDir removes the folder when the fixture is destroyed.
class FamilyEnvelopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        // Fails the test at once if the temporary folder could not be created, since every helper
        // below writes into it.
        ASSERT_TRUE(dir_.isValid());
    }
    // Protocols of one component with these results and curves of 40 points rising by
    // `slope` in Y per point.
    std::vector<std::string> Protocols(std::initializer_list<std::pair<int, int>> curves) {
        std::vector<std::string> files;
        // Time starts at 1388534400 and grows by 60 per protocol, so each protocol has its own
        // time and its own file name p<time>.txt.
        int time = 1388534400;
        for (const auto& [result, slope] : curves) {
            std::string text =
                "[BASIC]\nTime=" + std::to_string(time) +
                "\nComponent=Welle_42\nZoom=0 40 0 300\nResult=" + std::to_string(result) +
                "\n[CHART]\nParam=0 0 0.5 0.25 0 0 40 x 0 8000 1\n";
            // p counts points and row counts lines. The inner loop puts at most 20 points on a
            // line, so 40 points fill Row1 and Row2.
            for (int p = 0, row = 1; p < 40; ++row) {
                text += "Row" + std::to_string(row) + "=";
                for (int k = 0; k < 20 && p < 40; ++k, ++p) {
                    char buffer[32];
                    // Each point is written in hex as X = 2p and Y = slope·p. For example, slope
                    // 10 at p = 3 gives "6 1E ".
                    std::snprintf(buffer, sizeof buffer, "%X %X ", 2 * p, slope * p);
                    text += buffer;
                }
                text += "\n";
            }
            const QString path = dir_.filePath(QStringLiteral("p%1.txt").arg(time));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.data(), static_cast<qint64>(text.size()));
            // Returns the path in the local file-name encoding, which is the form the report
            // writer and the command line receive.
            files.push_back(QFile::encodeName(path).toStdString());
            time += 60;
        }
        return files;
    }
    QString Write(const std::vector<std::string>& files, bool envelope, ReportResult* result) {
        // The counter numbers the outputs out1.pdf, out2.pdf and so on, so two reports written in
        // one test do not overwrite each other.
        const QString path = dir_.filePath(QStringLiteral("out%1.pdf").arg(++written_));
        ReportOptions options;
        options.envelope = envelope;
        QString error;
        // Writes an archival family report on A4 with the envelope switched on or off. It fills
        // `result` and fails the test with the writer's error text if writing fails.
        EXPECT_TRUE(WriteReportPdf(path, QPageSize(QPageSize::A4), ReportKind::Family, files,
                                   ReportHeadInfo{}, options, nullptr, result, &error,
                                   /*archival=*/true))
            << error.toStdString();
        EXPECT_TRUE(test::PdfChecksClean(QFile::encodeName(path).toStdString()));
        return path;
    }
    // Pixels inside areas of the paper's band colour on the page at 100 dpi (the pixel and its
    // neighbours to the right and below: the grey edges of smoothed text are no area).
    int BandPixels(const QString& pdf) {
        const QString stem = pdf + QStringLiteral("-page");
        // Renders the PDF to PNG at 100 dpi. Only the first page's image is read back.
        test::RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"),
                                                   QStringLiteral("-png"), pdf, stem});
        const QImage image =
            QImage(stem + QStringLiteral("-1.png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(image.isNull());
        const QRgb band = ChartLook::Paper().band.rgb();
        int count = 0;
        // Both loops stop one short of the last row and column, so the right and lower neighbours
        // always exist.
        for (int y = 0; y + 1 < image.height(); ++y) {
            for (int x = 0; x + 1 < image.width(); ++x) {
                count += image.pixel(x, y) == band && image.pixel(x + 1, y) == band &&
                                 image.pixel(x, y + 1) == band
                             ? 1
                             : 0;
            }
        }
        return count;
    }

    QTemporaryDir dir_;
    int written_ = 0;
};

TEST_F(FamilyEnvelopeTest, TheOptionDrawsTheBandUnderTheCurvesWithALegend) {
    // Three of the four protocols have result 0, which matches the legend's count of 3 IO curves.
    // Their different slopes spread the curves into a band wider than 2000 pixels.
    const std::vector<std::string> files = Protocols({{0, 4}, {0, 10}, {1, 30}, {0, 16}});
    ReportResult result;
    const QString with = Write(files, true, &result);
    EXPECT_TRUE(result.envelopeGap.isEmpty());
    EXPECT_GT(BandPixels(with), 2000);
    const QString legend = test::PdfPageText(test::PdfWords(with), 1);
    EXPECT_TRUE(legend.contains(QStringLiteral("Hüllkurve: Minimum bis Maximum von 3 IO-Kurven")))
        << legend.toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("Median der IO-Kurven")));

    // Passing the same `result` again means the band must vanish only because the option is off.
    const QString without = Write(files, false, &result);
    EXPECT_EQ(BandPixels(without), 0);
    EXPECT_FALSE(
        test::PdfPageText(test::PdfWords(without), 1).contains(QStringLiteral("Hüllkurve")));
}

TEST_F(FamilyEnvelopeTest, WithoutIoCurvesThePageAndTheResultSayWhy) {
    ReportResult result;
    // With results 1 and 2 only, no curve is an IO curve. envelopeGap then holds the reason, and
    // no band is drawn.
    const QString pdf = Write(Protocols({{1, 4}, {2, 10}}), true, &result);
    EXPECT_FALSE(result.envelopeGap.isEmpty());
    EXPECT_EQ(BandPixels(pdf), 0);
    EXPECT_TRUE(
        test::PdfPageText(test::PdfWords(pdf), 1).contains(QStringLiteral("Keine Hüllkurve:")));
}

TEST_F(FamilyEnvelopeTest, CommandLineOptionForTheFamilyReportOnly) {
    const std::string out = dir_.filePath(QStringLiteral("cli.pdf")).toStdString();
    const auto run = [&](const char* kind, const std::vector<std::string>& files) {
        std::vector<std::string> args{"print", "--kind", kind, "--envelope", "--pdf", out};
        args.insert(args.end(), files.begin(), files.end());
        return test::RunCli(args);
    };
    const test::CliResult drawn = run("family", Protocols({{0, 4}, {0, 10}}));
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_GT(BandPixels(QString::fromStdString(out)), 2000);

    // A single protocol with result 1 gives no envelope: the run exits with 1, yet the PDF is
    // still written.
    const test::CliResult none = run("family", Protocols({{1, 4}}));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no envelope: Keine IO-Kurve"), std::string::npos) << none.err;
    EXPECT_TRUE(test::PdfChecksClean(out)) << "the report is written all the same";

    // Any kind other than family rejects --envelope as a usage error, with exit code 2 and a
    // message naming the option.
    const test::CliResult page = run("page", Protocols({{0, 4}}));
    EXPECT_EQ(page.exitCode, 2);
    EXPECT_NE(page.err.find("--envelope"), std::string::npos) << page.err;
}

}  // namespace
}  // namespace scopra
