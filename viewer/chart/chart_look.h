// Where a chart laid out in chart pixels lands on a painter, and how it looks there. The
// screen draws one chart pixel on one logical pixel with one-pixel lines; paper draws the
// chart into a rectangle of the page (96 chart pixels to the inch) with lines of a set weight.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <cmath>

namespace scopra {

struct ChartPlacement {
    QPointF origin;     // where the chart's top left corner lies, in painter units
    double unit = 1.0;  // painter units per chart pixel

    // Chart pixels are the painter's own whole pixels: lines and texts go pixel by pixel.
    bool Plain() const {
        return unit == 1.0 && origin.x() == std::floor(origin.x()) &&
               origin.y() == std::floor(origin.y());
    }
    QPointF Map(double x, double y) const { return origin + QPointF(x * unit, y * unit); }
    QRectF Map(const QRectF& r) const {
        return {Map(r.left(), r.top()), Map(r.right(), r.bottom())};
    }
};

struct ChartLook {
    QColor background;
    QColor grid;
    bool dottedGrid = false;
    QColor axis;
    QColor frame;  // the top and right edge of the plot
    // Line weights in points; 0 is one device pixel (the screen's lines).
    double gridPt = 0.0;
    double axisPt = 0.0;
    double curvePt = 0.0;
    // Overlay lines (windows, switch points) in chart pixels; 0 is one device pixel.
    double overlayLine = 0.0;
    // Statistics charts: the bars of a histogram, the values of a run chart, and the lines of
    // a fitted curve, the mean and ±3 sigma, and of limits.
    QColor bar{0x9C, 0xBC, 0xDC};
    QColor barEdge{0x30, 0x50, 0x80};
    QColor values{0x10, 0x30, 0x90};
    QColor fit{0x10, 0x80, 0x10};
    QColor limit{0xC0, 0x00, 0x00};
    // The envelope of curves: a band from minimum to maximum and its median line, drawn under
    // the curves in opaque colours (an archive PDF holds nothing transparent). The median's
    // weight in points; 0 is two device pixels. A dashed median stays apart from black curves.
    QColor band{0xC4, 0xD6, 0xF0};
    QColor median{0x1E, 0x4E, 0xB4};
    double medianPt = 0.0;
    bool dashedMedian = false;

    // A light grey plot with grey grid lines: the zoom rectangle is drawn in white and must
    // show on it, and green and red curves must stand out.
    static ChartLook Screen(const QColor& background) {
        ChartLook look;
        look.background = background;
        look.grid = QColor(0xC8, 0xC8, 0xC8);
        look.axis = Qt::black;
        look.frame = QColor(0x80, 0x80, 0x80);
        return look;
    }
    // White paper, black axes and a black dotted grid; curves 0.2 mm wide.
    static ChartLook Paper() {
        ChartLook look;
        look.background = Qt::white;
        look.grid = Qt::black;
        look.dottedGrid = true;
        look.axis = Qt::black;
        look.frame = Qt::black;
        look.gridPt = 0.3;
        look.axisPt = 0.5;
        look.curvePt = 0.2 / 25.4 * 72.0;
        look.overlayLine = 0.75;
        look.bar = QColor(0xD8, 0xD8, 0xD8);
        look.barEdge = Qt::black;
        look.values = Qt::black;
        look.fit = Qt::black;
        look.limit = Qt::black;
        look.band = QColor(0xDC, 0xDC, 0xDC);
        look.median = QColor(0x40, 0x40, 0x40);
        look.medianPt = 0.4 / 25.4 * 72.0;
        look.dashedMedian = true;
        return look;
    }
};

}  // namespace scopra
