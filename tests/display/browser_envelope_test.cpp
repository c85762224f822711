// The viewer's "Hüllkurve": the envelope of the overlaid IO curves under them, switched on
// and off by the user's clicks, and a message instead of a band where there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "chart/chart_look.h"
#include "display/browser_form.h"
#include "display/chart_widget.h"
#include "frame/settings.h"
#include "qt_app.h"

namespace scopra {
namespace {

// A protocol of component Welle with a curve of 40 points rising by `slope` in Y per point.
std::string Protocol(int time, int result, int slope) {
    std::string text = "[BASIC]\nTime=" + std::to_string(time) +
                       "\nComponent=Welle\nZoom=0 40 0 300\nResult=" + std::to_string(result) +
                       "\n";
    text += "[CHART]\nParam=0 0 0.5 0.25 0 0 40 x 0 8000 1\n";
    // Rows hold at most 20 points, so the 40 points fill Row1 and Row2. Point p is written in hex
    // as X = 2p and Y = slope·p: p = 10 with slope 16 gives "14 A0".
    for (int p = 0, row = 1; p < 40; ++row) {
        text += "Row" + std::to_string(row) + "=";
        for (int k = 0; k < 20 && p < 40; ++k, ++p) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%X %X ", 2 * p, slope * p);
            text += buffer;
        }
        text += "\n";
    }
    return text;
}

class BrowserEnvelopeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::EnsureApp();
        // QSettings on Linux reads XDG_CONFIG_HOME, so the forms' settings go to a temporary
        // folder. It is set once, before any form is built.
        qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/scopra-envelope-test-config");
    }
    void SetUp() override {
        // Bundling picks curves by the compare setting, so each test starts from 0.
        MutableSettings().values.compare = 0;
        form = std::make_unique<TBrowserForm>();
    }
    // Protocols with these results and slopes, listed and shown.
    void Open(std::initializer_list<std::pair<int, int>> results) {
        QStringList paths;
        // Time starts at 1 and counts up, giving each protocol its own file name and time.
        int time = 1;
        for (const auto& [result, slope] : results) {
            const QString path = dir.filePath(QStringLiteral("p%1.txt").arg(time));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const std::string text = Protocol(time++, result, slope);
            file.write(text.data(), static_cast<qint64>(text.size()));
            paths << path;
        }
        // ASSERT_ in this helper returns from Open only; the test itself goes on running.
        ASSERT_TRUE(form->FillProtocolList(paths));
        form->resize(900, 700);
        form->show();
        // The chart must be painted on screen before BandPixels grabs it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QCheckBox* Box(const char* name) {
        auto* box = form->findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    static void Click(QCheckBox* box) {
        // x = 8 clicks on the box's indicator at its left edge, halfway down.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Pixels of the screen's band colour in the chart as the window shows it.
    int BandPixels() {
        auto* chart = form->findChild<ChartWidget*>();
        const QImage image = chart->grab().toImage();
        // Only pixels exactly equal to the band colour on a white screen are counted.
        const QColor band = ChartLook::Screen(Qt::white).band;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == band ? 1 : 0;
            }
        }
        return count;
    }

    QTemporaryDir dir;
    std::unique_ptr<TBrowserForm> form;
};

TEST_F(BrowserEnvelopeTest, TheEnvelopeBundlesTheCurvesAndGoesWithTheBundle) {
    // The pairs are (result, slope): three protocols with result 0 and one with result 1. This
    // gives 4 curves, of which the envelope takes 3.
    Open({{0, 4}, {0, 8}, {1, 30}, {0, 16}});
    QCheckBox* envelope = Box("CheckBoxEnvelope");
    QCheckBox* bundle = Box("CheckBoxBundle");
    EXPECT_EQ(BandPixels(), 0);

    // Checking the envelope also checks the bundle, which overlays the curves the envelope needs.
    Click(envelope);
    EXPECT_TRUE(bundle->isChecked()) << "the envelope needs the overlaid curves";
    EXPECT_TRUE(envelope->isChecked());
    EXPECT_EQ(form->ChartData().ChartControl().CurveCount(), 4);
    EXPECT_EQ(form->ChartData().Envelope().curves, 3u) << "the IO curves only";
    EXPECT_GT(BandPixels(), 100);

    Click(envelope);
    EXPECT_TRUE(form->ChartData().Envelope().Empty());
    EXPECT_TRUE(bundle->isChecked()) << "the curves stay overlaid";
    EXPECT_EQ(BandPixels(), 0);

    Click(envelope);
    EXPECT_GT(BandPixels(), 100);
    // Unchecking the bundle also unchecks the envelope and clears its band.
    Click(bundle);
    EXPECT_FALSE(envelope->isChecked());
    EXPECT_TRUE(form->ChartData().Envelope().Empty());
    EXPECT_EQ(BandPixels(), 0);
}

TEST_F(BrowserEnvelopeTest, WithoutAnIoCurveAMessageSaysWhyAndTheBoxStaysOff) {
    // Results 1 and 2 give no IO curve for an envelope.
    Open({{1, 4}, {2, 8}});
    QString message;
    // The zero timer fires inside the message box's own event loop. It records the text and
    // accepts the box, so Click can return.
    QTimer::singleShot(0, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    Click(Box("CheckBoxEnvelope"));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(Box("CheckBoxEnvelope")->isChecked());
    EXPECT_TRUE(Box("CheckBoxBundle")->isChecked());
    EXPECT_TRUE(form->ChartData().Envelope().Empty());
}

}  // namespace
}  // namespace scopra
