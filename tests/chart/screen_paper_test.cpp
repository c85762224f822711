// One chart for screen and paper: a protocol drawn by the viewer's chart into an image and by
// the reports' chart on a PDF page is thinned to the same points when both plots are the same
// number of output pixels wide and high (curve_thinning.h has the rule).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_protocol.h"
#include "chart/curve_thinning.h"
#include "display/chart_surface.h"
#include "printing/report_chart.h"
#include "protocol/load_protocol.h"
#include "qt_app.h"

namespace scopra {
namespace {

void Fill(TChartData& data, const MeasurementProtocol& protocol, bool allPoints) {
    data.SetAllPoints(allPoints);
    data.ClearCurves(true);
    data.PrepareCurve(0, protocol.basics.result);
    SetChartZoom(data, protocol);
    SetChartWindows(data, protocol);
    SetChartSwitchPoints(data, protocol);
    AddChartCurve(data, protocol, 0);
    data.Update();
}

// The points relative to the plot's top left corner.
std::vector<QPointF> FromPlot(std::vector<QPointF> points, const QRect& plot) {
    for (QPointF& p : points) {
        p -= plot.topLeft();
    }
    return points;
}

TEST(ScreenAndPaper, ThinAProtocolToTheSamePointsAtTheSamePlotSize) {
    test::EnsureApp();
    const MeasurementProtocol protocol = LoadProtocol(SCOPRA_TEST_DATA "/display/nio_errors.txt");
    ASSERT_EQ(protocol.curve.size(), 8000u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    for (const bool allPoints : {false, true}) {
        // Paper: the reports' chart on a PDF page of the paper's resolution.
        ReportChart paper;
        paper.SetSizeMm(60, 45);
        TChartData paperData(paper);
        Fill(paperData, protocol, allPoints);
        QPdfWriter pdf(dir.filePath(QStringLiteral("chart.pdf")));
        pdf.setResolution(static_cast<int>(ReportChart::kCurveDpi));
        {
            QPainter painter(&pdf);
            paper.Paint(painter, QRectF(QPointF(300.5, 410.25), QSizeF(60, 45) * 600 / 25.4),
                        ReportChart::kCurveDpi);
        }
        const QRect paperPlot = paper.LastOutputPlot();
        const std::vector<QPointF> onPaper = FromPlot(paper.LastCurvePixels(), paperPlot);
        ASSERT_GT(paperPlot.width(), 1000);
        EXPECT_LT(onPaper.size(), 4u * static_cast<size_t>(paperPlot.width()));

        // Screen: the viewer's chart, sized so that its plot has as many pixels.
        ChartSurface screen;
        TChartData screenData(screen);
        Fill(screenData, protocol, allPoints);
        QSize size = paperPlot.size() + QSize(80, 60);
        for (int i = 0; i < 5; ++i) {
            screen.SetSize(size);
            const PixelRect r = screen.PlotRect();
            const QSize plot(r.right - r.left + 1, r.bottom - r.top + 1);
            if (plot == paperPlot.size()) {
                break;
            }
            size += paperPlot.size() - plot;
        }
        QImage image(screen.Size(), QImage::Format_RGB32);
        {
            QPainter painter(&image);
            screen.Paint(painter);
        }
        ASSERT_EQ(screen.LastOutputPlot().size(), paperPlot.size());
        const std::vector<QPointF> onScreen =
            FromPlot(screen.LastCurvePixels(), screen.LastOutputPlot());

        if (allPoints) {
            // The screen's one-pixel pen draws every point; under the paper's pen the
            // thinning loses nothing, and thins the very same pixels.
            std::vector<QPointF> thinned;
            ThinLineToColumns(onScreen.data(), onScreen.size(), thinned);
            EXPECT_GT(onScreen.size(), onPaper.size());
            EXPECT_TRUE(thinned == onPaper);
        } else {
            EXPECT_EQ(onScreen.size(), onPaper.size());
            EXPECT_TRUE(onScreen == onPaper);
        }
    }
}

}  // namespace
}  // namespace scopra
