// The one thinning of curves to the pixels of an output, screen or paper. Qt-free.
//
// A curve is first mapped to whole pixels of the output, and a point on the pixel of the one
// before it is dropped: it adds nothing to the picture, so that holds even when every point
// is to be drawn. A line with more points than the plot has pixel columns then keeps of each
// run of consecutive points in one column its first, lowest, highest and last point, in their
// original order: joined by lines they cover the same pixels as the whole curve, peaks
// included, and each column joins its neighbours as the whole curve does. Markers keep one
// point per pixel.
//
// A line asked to draw every point is thinned only under a pen wider than a pixel (paper's
// 0.2 mm is about five pixels of 600 dpi): what the thinning leaves out, the zigzag inside a
// column, lies under the pen there. A one-pixel pen (the screen's) draws every point.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "chart/chart_types.h"

namespace scopra {

// Whether a curve of `pixels` points (after dropping repeats) is thinned per column of a plot
// `columns` pixels wide, drawn with a pen `penPixels` wide.
constexpr bool ThinsPerColumn(CurveKind kind, bool allPoints, size_t pixels, size_t columns,
                              double penPixels) {
    return kind == CurveKind::Line && pixels > columns && (!allPoints || penPixels > 1.0);
}

// P has accessors x() and y() giving pixel coordinates (QPoint or QPointF). `out` is cleared
// first.
template <typename P>
void ThinLineToColumns(const P* points, size_t count, std::vector<P>& out) {
    out.clear();
    size_t i = 0;
    while (i < count) {
        const double column = std::floor(points[i].x());
        size_t end = i + 1;
        size_t lo = i;
        size_t hi = i;
        while (end < count && std::floor(points[end].x()) == column) {
            if (points[end].y() < points[lo].y()) {
                lo = end;
            }
            if (points[end].y() > points[hi].y()) {
                hi = end;
            }
            ++end;
        }
        const size_t last = end - 1;
        const size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), last};
        size_t previous = count;  // none
        for (const size_t k : keep) {
            if (k != previous) {
                out.push_back(points[k]);
                previous = k;
            }
        }
        i = end;
    }
}

// Drops each point that rounds to the pixel of the point kept before it.
template <typename P>
void ThinMarkersToPixels(const P* points, size_t count, std::vector<P>& out) {
    out.clear();
    double lastX = std::numeric_limits<double>::quiet_NaN();
    double lastY = lastX;
    for (size_t i = 0; i < count; ++i) {
        const double px = std::round(points[i].x());
        const double py = std::round(points[i].y());
        if (px == lastX && py == lastY) {
            continue;
        }
        lastX = px;
        lastY = py;
        out.push_back(points[i]);
    }
}

}  // namespace scopra
