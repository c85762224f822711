/*
 * Checks that PlotTransform maps value ranges onto a plot rectangle and that CurveRaster draws a
 * curve as QPainter itself would at the rounded pixel positions, while reporting the rectangle it
 * touched. Each raster test goes through the fixture: Draw runs the raster, Expected maps the same
 * points with the same transform and lets QPainter draw a polyline, Differing counts unequal
 * pixels and Inside checks that every non-white pixel lies in the reported rectangle. Both
 * drawings clip to the plot grown by one pixel right and down, and both need the application
 * object that SetUp creates.
 */
#include "chart/curve_raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "qt_app.h"

namespace scopra {
namespace {

// A pixel is ox + (x - xMin) * sx across and oy - (y - yMin) * sy down, so the top of each range
// lands on the rectangle's inclusive right and top edges and the bottom of the y range on its
// bottom edge.
TEST(PlotTransform, MapsTheRangesOntoThePlot) {
    const QRect plot(QPoint(40, 10), QPoint(240, 110));
    const PlotTransform t = PlotTransform::Of(plot, {0, 100}, {-5, 5});
    EXPECT_DOUBLE_EQ(t.ox + (100 - t.xMin) * t.sx, 240);
    EXPECT_DOUBLE_EQ(t.oy - (-5 - t.yMin) * t.sy, 110);
    EXPECT_DOUBLE_EQ(t.oy - (5 - t.yMin) * t.sy, 10);
    // An empty range: the middle of the plot, whatever the value.
    const PlotTransform flat = PlotTransform::Of(plot, {3, 3}, {-5, 5});
    // Only a zero sx gives the same pixel for 1e9 as for any other x; QRect's width counts both
    // edges, 201 here, so the middle is 140.5.
    EXPECT_DOUBLE_EQ(flat.ox + (1e9 - flat.xMin) * flat.sx, 40 + plot.width() / 2.0);
}

class CurveRasterTest : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
    // The curve drawn by the raster, and where it says it drew.
    QImage Draw(std::span<const QPointF> points, CurveKind kind, bool allPoints, QRect* touched) {
        QImage image(kSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The same clip that a far-outside curve later reports as touched.
        painter.setClipRect(kPlot.adjusted(0, 0, 1, 1));
        // Width 0 is QPainter's cosmetic one-pixel pen.
        painter.setPen(QPen(Qt::red, 0));
        CurveTarget target;
        target.plot = kPlot;
        *touched = raster.Draw(painter, points, kind, allPoints,
                               PlotTransform::Of(kPlot, {0, 100}, {0, 100}), target);
        return image;
    }
    // The same points drawn by QPainter itself at their exact pixel positions.
    QImage Expected(std::span<const QPointF> points, bool rounded) {
        QImage image(kSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(kPlot.adjusted(0, 0, 1, 1));
        painter.setPen(QPen(Qt::red, 0));
        const PlotTransform t = PlotTransform::Of(kPlot, {0, 100}, {0, 100});
        std::vector<QPointF> pixels;
        for (const QPointF& p : points) {
            QPointF px(t.ox + (p.x() - t.xMin) * t.sx, t.oy - (p.y() - t.yMin) * t.sy);
            // Rounded with QPointF::toPoint, the positions the raster must match; unrounded for
            // the far-outside case.
            pixels.push_back(rounded ? QPointF(px.toPoint()) : px);
        }
        painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
        return image;
    }
    static int Differing(const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                n += a.pixel(x, y) != b.pixel(x, y);
            }
        }
        return n;
    }
    static bool Inside(const QImage& image, const QRect& rect) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // White is the fill colour, so any other pixel is drawing.
                if (image.pixel(x, y) != qRgb(255, 255, 255) && !rect.contains(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The plot sits 10 pixels in from the image's left and top edges and leaves 10 pixels below
    // it.
    const QSize kSize{220, 140};
    const QRect kPlot{QPoint(10, 10), QPoint(210, 130)};
    CurveRaster raster;
};

TEST_F(CurveRasterTest, ALineLandsOnItsRoundedPixelsAndSaysWhere) {
    std::vector<QPointF> points;
    for (int i = 0; i <= 600; ++i) {  // three points a pixel column, many on one pixel
        // x 20..80 and y 20..80 fall on pixels 50..170 across and 34..106 down, well inside the
        // plot.
        points.emplace_back(20 + i / 10.0, 50 + 30 * std::sin(i * 0.05));
    }
    QRect touched;
    const QImage drawn = Draw(points, CurveKind::Line, true, &touched);
    // Repeated points are drawn once: a zero-length segment may leave out a pixel.
    EXPECT_LE(Differing(drawn, Expected(points, true)), 2);
    EXPECT_TRUE(Inside(drawn, touched));
    // The curve covers 121 of the plot's 201 columns.
    EXPECT_LT(touched.width(), kPlot.width()) << "only around the curve";

    // Reduced per column, the picture stays.
    const QImage reduced = Draw(points, CurveKind::Line, false, &touched);
    EXPECT_LT(Differing(reduced, drawn), 10);
}

TEST_F(CurveRasterTest, PointsPastTheLeftAndTopEdgesLandOnTheirRoundedPixels) {
    // A zoomed range: the curve starts left of the plot and its peaks stand above it, so
    // their pixel positions are negative and must round the same way as positive ones.
    std::vector<QPointF> points;
    for (int i = 0; i <= 40; ++i) {
        // x starts at -23.3, pixel -36.6, and y reaches 155, pixel -56, both outside the image.
        points.emplace_back(-23.3 + i * 3.1, 60 + 95 * std::sin(i * 0.37));
    }
    QRect touched;
    const QImage drawn = Draw(points, CurveKind::Line, true, &touched);
    EXPECT_LE(Differing(drawn, Expected(points, true)), 2);
    EXPECT_TRUE(Inside(drawn, touched));
}

TEST_F(CurveRasterTest, APointFarOutsideDrawsWithExactPositionsOverTheWholePlot) {
    // At 1e9 the x pixel is about 2e9, and the picture must match QPainter's unrounded polyline
    // exactly while the whole clip counts as touched.
    const std::vector<QPointF> points = {{10, 10}, {50, 90}, {1e9, 50}, {90, 20}};
    QRect touched;
    const QImage drawn = Draw(points, CurveKind::Line, true, &touched);
    EXPECT_EQ(touched, kPlot.adjusted(0, 0, 1, 1));
    EXPECT_EQ(Differing(drawn, Expected(points, false)), 0);
}

TEST_F(CurveRasterTest, MarkersAreCrossesOnEachPixel) {
    // (50, 50) and (50.01, 50.01) map to pixels 110 and 110.02 across, 70 and 69.988 down, so both
    // round onto one pixel and one cross is drawn.
    const std::vector<QPointF> points = {{50, 50}, {50.01, 50.01}};  // one pixel
    QRect touched;
    const QImage drawn = Draw(points, CurveKind::Markers, false, &touched);
    const PlotTransform t = PlotTransform::Of(kPlot, {0, 100}, {0, 100});
    const QPoint c(static_cast<int>(std::lround(t.ox + 50 * t.sx)),
                   static_cast<int>(std::lround(t.oy - 50 * t.sy)));
    for (const QPoint arm :
         {QPoint(-2, -2), QPoint(2, 2), QPoint(-2, 2), QPoint(2, -2), QPoint(0, 0)}) {
        // Diagonal arms two pixels out and the centre make an X, so the pixel right of the centre
        // stays white.
        EXPECT_EQ(drawn.pixel(c + arm), qRgb(255, 0, 0)) << arm.x() << " " << arm.y();
    }
    EXPECT_EQ(drawn.pixel(c + QPoint(1, 0)), qRgb(255, 255, 255));
    EXPECT_TRUE(Inside(drawn, touched));
}

TEST_F(CurveRasterTest, NoPointsDrawNothing) {
    // Started non-null so that the null result must come from Draw.
    QRect touched(1, 1, 5, 5);
    const QImage drawn = Draw({}, CurveKind::Line, true, &touched);
    EXPECT_TRUE(touched.isNull());
    // A null rectangle contains nothing, so this holds only if the whole image is white.
    EXPECT_TRUE(Inside(drawn, QRect()));
}

}  // namespace
}  // namespace scopra
