// The envelope drawn by the one chart of screen and paper: a band from the smallest to the
// largest IO curve with the median line, both under the curves, in the viewer's chart and in
// the reports' chart; gone again once the envelope is removed.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <ostream>
#include <string>

#include "chart/chart_data.h"
#include "chart/chart_envelope.h"
#include "display/chart_surface.h"
#include "printing/report_chart.h"
#include "qt_app.h"

namespace scopra {
namespace {

// Four IO curves y = k x (k = 1, 2, 4, 5) and an NIO curve y = 3 x up to x = 40 over the
// axes 0..100 and 0..500: the band runs from x to 5 x, its median 3 x lies on no IO curve,
// and the NIO curve lies on the median where it reaches.
void Fill(TChartData& data) {
    data.ClearCurves(false);
    const auto line = [&](int code, double k, double xMax) {
        const int curve = data.AddCurve() - 1;
        data.PrepareCurve(curve, code);
        for (double x = 0; x <= xMax; x += 1) {
            data.AddPoint(curve, x, k * x);
        }
    };
    for (const double k : {1.0, 2.0, 4.0, 5.0}) {
        line(0, k, 100);
    }
    line(1, 3, 40);
    data.ChartControl().SetBottomAxis(0, 100);
    data.ChartControl().SetLeftAxis(0, 500);
}

// Where a value lands in the image, and the colours to look for.
struct Drawn {
    QImage image;
    ChartLook look;
    // Image pixel = origin + chart pixel * unit.
    QPointF origin;
    double unit = 1.0;
    double x0 = 0, dx = 0, y0 = 0, dy = 0;  // chart pixels of value 0 and per value

    void Measure(const Chart& chart) {
        x0 = chart.XToPixel(0);
        dx = chart.XToPixel(1) - x0;
        y0 = chart.YToPixel(0);
        dy = chart.YToPixel(1) - y0;
    }
    QPoint at(double x, double y) const {
        return QPoint(static_cast<int>(std::lround(origin.x() + (x0 + x * dx) * unit)),
                      static_cast<int>(std::lround(origin.y() + (y0 + y * dy) * unit)));
    }
};

// Pixels of `color` within `reach` pixels of the value (x, y), along x from x0 to x1 in steps
// of 1 with y = k x.
int CountNear(const Drawn& d, QColor color, double x0, double x1, double k, int reach) {
    int count = 0;
    for (double x = x0; x <= x1; x += 1) {
        const QPoint p = d.at(x, k * x);
        for (int dy = -reach; dy <= reach; ++dy) {
            count += d.image.pixelColor(p.x(), p.y() + dy) == color ? 1 : 0;
        }
    }
    return count;
}

Drawn OnScreen(bool envelope) {
    test::EnsureApp();
    ChartSurface surface;
    surface.SetSize(QSize(600, 450));
    TChartData data(surface);
    Fill(data);
    Drawn d;
    d.look = ChartLook::Screen(QColor(0xE3, 0xE3, 0xE3));
    d.image = QImage(surface.Size(), QImage::Format_RGB32);
    {
        QPainter painter(&d.image);
        data.SetEnvelope(IoCurvesEnvelope(data).envelope);
        surface.Paint(painter);
        if (!envelope) {
            // Removed after it was drawn: the kept picture must lose it as well.
            data.SetEnvelope({});
            surface.Paint(painter);
        }
    }
    d.Measure(surface);
    return d;
}

Drawn OnPaper(bool envelope) {
    test::EnsureApp();
    constexpr double kDpi = 300.0;
    ReportChart chart;
    chart.SetSizeMm(120, 90);
    TChartData data(chart);
    Fill(data);
    if (envelope) {
        data.SetEnvelope(IoCurvesEnvelope(data).envelope);
    }
    Drawn d;
    d.look = ChartLook::Paper();
    const QRectF target(QPointF(20, 20), QSizeF(120, 90) * kDpi / 25.4);
    d.image = QImage(target.size().toSize() + QSize(40, 40), QImage::Format_RGB32);
    d.image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
    d.image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
    d.image.fill(Qt::white);
    {
        QPainter painter(&d.image);
        chart.Paint(painter, target, kDpi);
    }
    d.origin = target.topLeft();
    d.unit = target.width() / chart.Size().width();
    d.Measure(chart);
    return d;
}

struct Case {
    const char* name;
    Drawn (*draw)(bool envelope);
    int reach;  // pixels around a line where its colour is looked for
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class EnvelopeDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(EnvelopeDrawing, BandAndMedianLieUnderTheCurves) {
    const Case c = GetParam();
    const Drawn d = c.draw(true);
    const QColor io(0x00, 0x80, 0x00);
    const QColor nio(0xFF, 0x00, 0x00);
    // The band between the curves: away from every curve and from the median.
    EXPECT_GT(CountNear(d, d.look.band, 50, 90, 1.5, 0), 30);
    EXPECT_GT(CountNear(d, d.look.band, 50, 90, 4.5, 0), 30);
    // Above the largest curve there is no band.
    EXPECT_EQ(CountNear(d, d.look.band, 10, 90, 5.6, 0), 0);
    // The median where no curve lies over it (dashed on paper: along a stretch).
    EXPECT_GT(CountNear(d, d.look.median, 50, 90, 3, c.reach), 20);
    // The IO curves inside the band and the NIO curve on the median are drawn over them.
    EXPECT_GT(CountNear(d, io, 50, 90, 2, c.reach), 30);
    EXPECT_GT(CountNear(d, io, 50, 90, 4, c.reach), 30);
    EXPECT_GT(CountNear(d, nio, 10, 35, 3, c.reach), 20);
}

TEST_P(EnvelopeDrawing, WithoutAnEnvelopeNeitherBandNorMedianIsDrawn) {
    const Case c = GetParam();
    const Drawn d = c.draw(false);
    EXPECT_EQ(CountNear(d, d.look.band, 50, 90, 1.5, 0), 0);
    EXPECT_EQ(CountNear(d, d.look.median, 50, 90, 3, c.reach), 0);
    EXPECT_GT(CountNear(d, QColor(0x00, 0x80, 0x00), 50, 90, 2, c.reach), 30);
}

INSTANTIATE_TEST_SUITE_P(ScreenAndPaper, EnvelopeDrawing,
                         ::testing::Values(Case{"Screen", OnScreen, 1}, Case{"Paper", OnPaper, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace scopra
