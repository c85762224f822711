/*
 * Exercises ChartSurface through its public calls: value-to-pixel conversion, zoom steps, animated
 * zoom, reuse of drawn curves behind overlays, reduced drawing of dense curves, partial repaints,
 * tick counts, signals and the rejection of non-finite input. Each fixture test starts from a
 * surface sized 640 x 400, created after the shared QApplication exists. Tests that need other
 * sizes or two independent pictures build their own ChartSurface objects. Pictures are checked by
 * painting into QImages and comparing pixels exactly, so any drift in drawing shows up as a
 * failure.
 */
#include "display/chart_surface.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "chart/chart_data.h"
#include "qt_app.h"

namespace scopra {
namespace {

// Paints the whole surface into an image exactly the size reported by Size(), so pixel coordinates
// from XToPixel and PlotRect index the image directly.
QImage Render(ChartSurface& surface) {
    QImage image(surface.Size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    surface.Paint(painter);
    return image;
}

class ChartSurfaceTest : public ::testing::Test {
  protected:
    // EnsureApp has to run before any painting or signal connection, because fonts and QObjects
    // need an application object. The fixed size gives every test the same plot area unless the
    // test resizes it.
    void SetUp() override {
        test::EnsureApp();
        surface.SetSize(QSize(640, 400));
    }
    ChartSurface surface;
};

TEST_F(ChartSurfaceTest, ValuesAndPixelsConvertBothWays) {
    surface.SetBottomAxis(-10, 110);
    surface.SetLeftAxis(0, 50);
    const PixelRect plot = surface.PlotRect();
    EXPECT_GT(plot.left, 0);
    EXPECT_LT(plot.right, 640);
    EXPECT_DOUBLE_EQ(surface.XToPixel(-10), plot.left);
    EXPECT_DOUBLE_EQ(surface.XToPixel(110), plot.right);
    // The y axis is inverted: the minimum maps to the bottom edge and the maximum to the top edge,
    // while x runs left to right.
    EXPECT_DOUBLE_EQ(surface.YToPixel(0), plot.bottom);
    EXPECT_DOUBLE_EQ(surface.YToPixel(50), plot.top);
    // A tolerance of 1e-9 checks that PixelToX undoes XToPixel without rounding to whole pixels.
    EXPECT_NEAR(surface.PixelToX(surface.XToPixel(37.25)), 37.25, 1e-9);
    EXPECT_NEAR(surface.PixelToY(surface.YToPixel(12.5)), 12.5, 1e-9);
    // A zero range maps to the middle instead of dividing by zero.
    surface.SetBottomAxis(5, 5);
    EXPECT_TRUE(std::isfinite(surface.XToPixel(7)));
}

TEST_F(ChartSurfaceTest, ZoomPercentNarrowsOrWidensByAFifth) {
    surface.SetBottomAxis(0, 100);
    surface.SetLeftAxis(0, 10);
    // 110 percent cuts a tenth of the span from each end: 0..100 becomes 10..90 and 0..10 becomes
    // 1..9.
    surface.ZoomPercent(110);
    EXPECT_EQ(surface.BottomAxis(), (AxisRange{10, 90}));
    EXPECT_EQ(surface.LeftAxis(), (AxisRange{1, 9}));
    // 90 percent widens by a tenth of the current span of 80, so the minimum becomes 10 - 8 = 2.
    // Zooming in and then out does not return to 0.
    surface.ZoomPercent(90);
    EXPECT_DOUBLE_EQ(surface.BottomAxis().min, 2);
}

TEST_F(ChartSurfaceTest, AnimatedZoomReportsItsTargetAndEndsThere) {
    surface.SetZoomAnimation(true);
    surface.SetBottomAxis(0, 100);
    surface.SetLeftAxis(0, 100);
    surface.ZoomPercent(110);
    // BottomAxis reports the target at once, while ShownBottomAxis follows it over time.
    EXPECT_EQ(surface.BottomAxis(), (AxisRange{10, 90})) << "the axes report the target";
    EXPECT_TRUE(surface.Animating());
    QElapsedTimer timer;
    timer.start();
    // Short event loops let the animation's timers fire. The 2 second cap stops a stuck animation
    // from hanging the test.
    while (surface.Animating() && timer.elapsed() < 2000) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(surface.ShownBottomAxis(), (AxisRange{10, 90}));
    EXPECT_EQ(surface.ShownLeftAxis(), (AxisRange{10, 90}));
}

TEST_F(ChartSurfaceTest, OverlayChangesReuseTheCachedCurves) {
    TChartData data(surface);
    data.SetAllPoints(true);
    data.AddCurve();
    // Puts 500 points on curve 0, with y cycling through 0..36.
    for (int i = 0; i < 500; ++i) {
        data.AddPoint(0, i, i % 37);
    }
    data.SetZoomMode(zoom_mode::Curves);
    data.Update();
    Render(surface);
    // Taken after the first paint, so later counts are measured against it.
    const int renders = surface.ContentRenderCount();
    data.SetReferencePoint(100, 10);
    data.SetCrosshairVisible(true);
    data.Update();
    const QImage withCrosshair = Render(surface);
    EXPECT_EQ(surface.ContentRenderCount(), renders) << "the crosshair draws no curve again";
    // The reference x is rounded to a pixel column, and a few pixels below the plot top the
    // vertical crosshair line is expected in pure blue.
    const int x = static_cast<int>(std::lround(surface.XToPixel(100)));
    EXPECT_EQ(withCrosshair.pixelColor(x, surface.PlotRect().top + 3), QColor(0, 0, 255));
    // New data changes the content, so exactly one more curve render follows.
    data.AddPoint(0, 600, 5);
    Render(surface);
    EXPECT_EQ(surface.ContentRenderCount(), renders + 1);
}

// Draws each curve twice on separate 300-pixel-wide surfaces, once from all 20000 points and once
// reduced, so every pixel column holds more than 66 points.
TEST_F(ChartSurfaceTest, ReducedDrawingLooksLikeDrawingAllPoints) {
    const auto draw = [](bool allPoints, CurveKind kind) {
        ChartSurface s;
        s.SetSize(QSize(300, 200));
        s.SetBottomAxis(0, 20000);
        s.SetLeftAxis(-1.2, 1.2);
        const int c = s.AddCurve(kind, allPoints);
        s.SetCurveColor(c, kChartRed);
        for (int i = 0; i < 20000; ++i) {
            // A slow sine plus a fast one gives each column a wide vertical spread, which is where
            // dropping points would show most.
            s.AddCurvePoint(c, i, std::sin(i * 0.01) + 0.3 * std::sin(i * 0.77));
        }
        QImage image(s.Size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        s.PaintContent(p);
        return image;
    };
    for (const CurveKind kind : {CurveKind::Line, CurveKind::Markers}) {
        const QImage all = draw(true, kind);
        const QImage reduced = draw(false, kind);
        int differing = 0;
        for (int y = 0; y < all.height(); ++y) {
            for (int x = 0; x < all.width(); ++x) {
                // Compares full ARGB values, so any change in colour or coverage counts as a
                // difference.
                differing += all.pixel(x, y) != reduced.pixel(x, y);
            }
        }
        // Rasterising a segment between two points of one column may touch its neighbour;
        // a handful of such pixels are the only difference allowed.
        EXPECT_LT(differing, all.width() / 10) << static_cast<int>(kind);
    }
}

// The chart keeps its picture between repaints and restores only parts of it; after any
// sequence of changes it must look like a chart that was drawn once.
TEST_F(ChartSurfaceTest, RepaintsAfterChangesLookLikeAFreshChart) {
    // A line and a few markers that move and shrink from one step to the next.
    const auto curve = [](ChartSurface& s, double phase) {
        // Clearing both curves first means each step shows only the points of its own phase.
        s.ClearCurve(0);
        s.ClearCurve(1);
        std::vector<ValuePoint> points;
        // 3000 - 400·phase points spaced 0.04 apart: at phase 0 they reach x ≈ 120, and at phase 5
        // only 1000 points reach x ≈ 40.
        for (int i = 0; i < 3000 - 400 * phase; ++i) {
            points.push_back({i * 0.04, std::sin(i * 0.01 + phase) + 0.2 * std::sin(i * 0.9)});
        }
        s.AddCurvePoints(0, points);
        for (int i = 0; i < 10; ++i) {
            // Ten markers one unit apart, starting at 100 - 20·phase at height 1.5 - 0.3·phase; at
            // phase 5 that is x 0..9 at y 0.
            s.AddCurvePoint(1, 100 - 20 * phase + i, 1.5 - 0.3 * phase);
        }
    };
    const auto setUp = [](ChartSurface& s) {
        s.SetSize(QSize(400, 260));
        s.SetBottomAxisTitle("mm");
        s.SetLeftAxisTitle("kN");
        // The line is added first and the markers second, matching the indices 0 and 1 that curve
        // fills.
        s.SetCurveColor(s.AddCurve(CurveKind::Line, true), kChartRed);
        s.SetCurveColor(s.AddCurve(CurveKind::Markers, true), kChartBlue);
    };
    const auto paint = [](ChartSurface& s, qreal ratio) {
        // The image holds ratio times the logical size, e.g. 400 x 260 at 1.5 gives 600 x 390.
        // setDevicePixelRatio lets the painter keep working in logical units.
        QImage image((QSizeF(s.Size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        s.Paint(painter, ratio);
        return image;
    };
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        // Each ratio gets new surfaces, so nothing kept from one ratio carries into the next.
        ChartSurface stepped;
        setUp(stepped);
        stepped.SetBottomAxis(0, 100);
        stepped.SetLeftAxis(-2, 2);
        curve(stepped, 0);
        paint(stepped, ratio);
        stepped.SetBottomAxis(-10, 130);  // new axes
        curve(stepped, 1);
        paint(stepped, ratio);
        curve(stepped, 2);  // the same axes: only the plot is drawn again
        paint(stepped, ratio);
        stepped.SetLeftAxis(-1.5, 1.5);
        curve(stepped, 3);
        paint(stepped, ratio);
        curve(stepped, 4);
        paint(stepped, ratio);
        curve(stepped, 5);
        const QImage last = paint(stepped, ratio);

        // The reference gets only the final axes and data, and is painted once.
        ChartSurface fresh;
        setUp(fresh);
        fresh.SetBottomAxis(-10, 130);
        fresh.SetLeftAxis(-1.5, 1.5);
        curve(fresh, 5);
        // The last stepped picture must equal the single fresh one pixel for pixel.
        EXPECT_TRUE(last == paint(fresh, ratio)) << ratio;
    }
}

// 0 to 3.5 mm once showed only "0" and "2".
TEST_F(ChartSurfaceTest, AxesShowFiveToTenLabelsAtTheViewersSizes) {
    // The three sizes span the viewer's small to large windows. The ranges are a short fractional
    // one, a large power of two, and one starting just below zero.
    for (const QSize size : {QSize(420, 260), QSize(640, 400), QSize(1200, 800)}) {
        surface.SetSize(size);
        for (const AxisRange range : {AxisRange{0, 3.5}, AxisRange{0, 4096}, AxisRange{-0.2, 30}}) {
            surface.SetBottomAxis(range.min, range.max);
            surface.SetLeftAxis(range.min, range.max);
            // Bottom tick counts depend on width and left tick counts on height; both must stay
            // within 5..10.
            EXPECT_GE(surface.BottomTicks().values.size(), 5u) << size.width() << " " << range.max;
            EXPECT_LE(surface.BottomTicks().values.size(), 10u) << size.width() << " " << range.max;
            EXPECT_GE(surface.LeftTicks().values.size(), 5u) << size.height() << " " << range.max;
            EXPECT_LE(surface.LeftTicks().values.size(), 10u) << size.height() << " " << range.max;
        }
    }
}

TEST_F(ChartSurfaceTest, ReportsRepaintsCursorsAndBeepsBySignals) {
    int repaints = 0;
    int beeps = 0;
    std::vector<ChartCursor> cursors;
    // The lambdas capture locals by reference; they stay valid because the surface and the
    // counters live until the test ends.
    QObject::connect(&surface, &ChartSurface::repaintRequested, [&] { ++repaints; });
    QObject::connect(&surface, &ChartSurface::beepRequested, [&] { ++beeps; });
    QObject::connect(&surface, &ChartSurface::cursorRequested,
                     [&](ChartCursor cursor) { cursors.push_back(cursor); });
    TChartData data(surface);
    data.AddCurve();
    data.SetTool(ChartTool::Zoom);
    data.SetZoomXMin(10);
    data.SetZoomXMax(5);  // swapped by Update, with a beep
    data.Update();
    EXPECT_GT(repaints, 0);
    // Exactly one beep, coming from the swapped zoom limits.
    EXPECT_EQ(beeps, 1);
    ASSERT_FALSE(cursors.empty());
    // Only the most recent cursor request is checked.
    EXPECT_EQ(cursors.back(), ChartCursor::Zoom);

    // Points added one by one ask for one repaint until the chart is painted again.
    Render(surface);
    // Reset after painting, so only the point additions are counted: 100 additions with no paint
    // between them give a single request.
    repaints = 0;
    for (int i = 0; i < 100; ++i) {
        surface.AddCurvePoint(0, i, i);
    }
    EXPECT_EQ(repaints, 1);
}

TEST_F(ChartSurfaceTest, NonFinitePointsAndLimitsAreKeptOut) {
    const int c = surface.AddCurve(CurveKind::Line, true);
    // NaN x and infinite y are dropped, so only (2, 3) is counted and the limits come from it
    // alone.
    surface.AddCurvePoint(c, NAN, 1);
    surface.AddCurvePoint(c, 1, INFINITY);
    surface.AddCurvePoint(c, 2, 3);
    EXPECT_EQ(surface.CurvePointCount(c), 1);
    EXPECT_EQ(surface.CurveLimits(c).xMin, 2);
    EXPECT_EQ(surface.CurveLimits(c).yMax, 3);
    surface.SetBottomAxis(-INFINITY, 5);
    // An infinite axis end is replaced, leaving 0..5 here.
    EXPECT_EQ(surface.BottomAxis(), (AxisRange{0, 5}));
    Render(surface);  // must not crash
}

}  // namespace
}  // namespace scopra
