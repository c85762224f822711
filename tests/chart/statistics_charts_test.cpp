// The histogram and the run chart of the statistics: no text cut or overlapping at any size,
// on screen and on paper, and the value under a point.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "chart/histogram_chart.h"
#include "chart/run_chart.h"
#include "qt_app.h"

namespace scopra {
namespace {

// Eleven bins of 0.01 from 11.95, 115 counts in all, with both limits outside the bins.
HistogramData Histogram() {
    HistogramData d;
    d.binStart = 11.95;
    d.binWidth = 0.01;
    d.counts = {1, 3, 8, 15, 22, 25, 20, 12, 6, 2, 1};
    d.normal = NormalFit{12.005, 0.021};
    d.lowerLimit = ChartLine{11.93, "Untere Grenze"};
    d.upperLimit = ChartLine{12.07, "Obere Grenze"};
    d.valueTitle = "Kraft am Ende der Pressung [kN]";
    d.countTitle = "Anzahl";
    return d;
}

// 120 values swinging about 12.0, a peak at index 70 and groups starting at indices 0, 40 and 90.
RunChartData Runs() {
    RunChartData d;
    for (int i = 0; i < 120; ++i) {
        d.values.push_back(12.0 + 0.02 * std::sin(i * 0.4) + (i == 70 ? 0.09 : 0.0));
    }
    d.values[33] = std::numeric_limits<double>::quiet_NaN();  // a gap
    d.mean = 12.0;
    d.sigma = 0.014;
    d.lowerLimit = ChartLine{11.93, "UGW"};
    d.upperLimit = ChartLine{12.07, "OGW"};
    d.groups = {{0, "Charge B7"}, {40, "Charge B8"}, {90, "Charge B9 mit langem Namen"}};
    d.valueTitle = "Kraft [kN]";
    d.indexTitle = "Messung";
    return d;
}

// Every text inside the chart and clear of every other.
template <typename C>
void ExpectNothingCut(const C& chart, const std::string& what) {
    // Chart coordinates run from (0, 0) to Size(), so every text rectangle must lie within that.
    const QRect whole(QPoint(0, 0), chart.Size());
    const std::vector<QRect> rects = chart.TextRects();
    // Every pair of text rectangles is checked once.
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(whole.contains(rects[i])) << what << " text " << i;
        for (size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(rects[i].intersects(rects[j])) << what << " texts " << i << " " << j;
        }
    }
}

template <typename C>
QImage Draw(const C& chart, const ChartLook& look, double unit) {
    // The image is the chart's size times unit, and the placement's unit scales the chart's
    // coordinates the same way.
    QImage image((QSizeF(chart.Size()) * unit).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ChartPlacement place;
    place.unit = unit;
    chart.Paint(painter, look, place);
    return image;
}

class StatisticsChartsTest : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
    // From cramped to large, so that texts have to be left out at the small sizes.
    const std::vector<QSize> sizes_ = {QSize(90, 60), QSize(180, 120), QSize(400, 260),
                                       QSize(1600, 1000)};
};

TEST_F(StatisticsChartsTest, NoTextIsCutOrOverlapsAtAnySizeOnScreenOrPaper) {
    QFont paperFont(QStringLiteral("Arial"));
    paperFont.setPointSizeF(7);
    for (const bool paper : {false, true}) {
        for (const QSize size : sizes_) {
            const std::string what = std::to_string(size.width()) + (paper ? " paper" : " screen");
            HistogramChart histogram;
            RunChart run;
            if (paper) {
                histogram.SetPrintFont(paperFont);
                run.SetPrintFont(paperFont);
            }
            histogram.SetSize(size);
            histogram.SetData(Histogram());
            run.SetSize(size);
            run.SetData(Runs());
            ExpectNothingCut(histogram, "histogram " + what);
            ExpectNothingCut(run, "run chart " + what);
            const ChartLook look =
                paper ? ChartLook::Paper() : ChartLook::Screen(QColor(0xE3, 0xE3, 0xE3));
            // The images are not examined; this runs the painting at every size and look.
            Draw(histogram, look, paper ? 2.5 : 1.0);
            Draw(run, look, paper ? 2.5 : 1.0);
        }
    }
    // At a size with room, every text is there: five or more ticks each way, both titles, the
    // limits' labels, the mean's and ±3 sigma's, and the groups' (the run chart wide enough for
    // every group's label in any of the usual sans fonts).
    HistogramChart histogram;
    histogram.SetSize(QSize(800, 500));
    histogram.SetData(Histogram());
    // The histogram axes' texts are the ticks and the two titles.
    const size_t ticks = histogram.Axes().TextRects().size() - 2;
    EXPECT_GE(ticks, 10u);
    // Two more texts than the axes' own: one label for each limit.
    EXPECT_EQ(histogram.TextRects().size(), ticks + 2 + 2);
    RunChart run;
    run.SetSize(QSize(1200, 600));
    run.SetData(Runs());
    const size_t runAxes = run.Axes().TextRects().size();
    // Eight texts beyond the axes: two limits, the mean and ±3 sigma, and the three groups.
    EXPECT_EQ(run.TextRects().size(), runAxes + 3 + 5);
}

TEST_F(StatisticsChartsTest, TheFittedCurveIsTheCountOfABinAtTheMean) {
    HistogramChart chart;
    HistogramData d = Histogram();
    chart.SetData(d);
    double total = 0;
    for (const double c : d.counts) {
        total += c;
    }
    // The normal density at its mean is 1 / (sigma √(2π)); times the total count and the bin
    // width, 115 · 0.01 / (0.021 · 2.5066), it comes to about 21.8.
    const double peak = total * d.binWidth / (d.normal->sigma * std::sqrt(2 * std::numbers::pi));
    EXPECT_NEAR(chart.NormalCount(d.normal->mean), peak, 1e-9);
    EXPECT_GE(chart.Axes().Left().max, peak) << "the curve stays in the plot";
    // Without a usable sigma there is no curve.
    d.normal->sigma = 0;
    chart.SetData(d);
    EXPECT_EQ(chart.NormalCount(d.normal->mean), 0.0);
}

TEST_F(StatisticsChartsTest, IndexAtFindsTheValueNearAPoint) {
    RunChart chart;
    chart.SetSize(QSize(600, 300));
    chart.SetData(Runs());
    const QRect plot = chart.Plot();
    const ChartAxes& axes = chart.Axes();
    // A y in the middle of the plot, so that only x decides the index.
    const double y = plot.center().y();
    for (const size_t index : {size_t{0}, size_t{33}, size_t{70}, size_t{119}}) {
        // Value i is plotted at x = i + 1; index 33, whose value is NaN, is still found.
        const double x = axes.XToPixel(static_cast<double>(index) + 1.0);
        EXPECT_EQ(chart.IndexAt({x, y}), index);
        // Just short of halfway to the next value.
        const double spacing = axes.XToPixel(2.0) - axes.XToPixel(1.0);
        // 0.45 of the spacing stays nearer to this value than to the next one; for the last value
        // the point is held at the plot's right edge.
        EXPECT_EQ(chart.IndexAt({std::min(x + 0.45 * spacing, plot.right() + 0.0), y}), index);
    }
    // Points left of or below the plot and a chart without values give no index.
    EXPECT_EQ(chart.IndexAt({plot.left() - 5.0, y}), std::nullopt);
    EXPECT_EQ(chart.IndexAt({plot.center().x() + 0.0, plot.bottom() + 5.0}), std::nullopt);
    chart.SetData({});
    EXPECT_EQ(chart.IndexAt(QPointF(plot.center())), std::nullopt);
}

TEST_F(StatisticsChartsTest, TheRunChartCountsItsValuesInWholeNumbers) {
    // From a single value to 2500, every bottom tick must be a whole number between 1 and n.
    for (const int n : {1, 3, 7, 120, 2500}) {
        RunChartData d;
        d.values.assign(static_cast<size_t>(n), 1.0);
        RunChart chart;
        chart.SetSize(QSize(500, 300));
        chart.SetData(d);
        const AxisTicks& ticks = chart.Axes().BottomTicks();
        ASSERT_FALSE(ticks.values.empty()) << n;
        for (const double v : ticks.values) {
            EXPECT_EQ(v, std::round(v)) << n;
            EXPECT_GE(v, 1.0) << n;
            EXPECT_LE(v, n) << n;
        }
    }
}

}  // namespace
}  // namespace scopra
