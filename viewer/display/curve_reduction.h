// Drawing a curve with more points than pixel columns: per column only the points that
// shape the picture are kept. For a line that is the first, the lowest, the highest and the
// last point of each run of consecutive points in one column (in their original order), so
// the drawn line covers the same pixels; for markers, a point on the same pixel as the
// previous one is dropped.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace scopra {

// P has accessors x() and y() giving pixel coordinates (QPointF, for one). `out` is cleared first.
template <typename P>
void ReduceLinePerColumn(const P* points, size_t count, std::vector<P>& out) {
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
        size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), last};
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

template <typename P>
void ReduceMarkersPerPixel(const P* points, size_t count, std::vector<P>& out) {
    out.clear();
    double lastX = NAN, lastY = NAN;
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
