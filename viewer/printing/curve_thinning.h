// A curve printed at a device resolution keeps per device pixel column only its lowest and
// its highest point, in their original order; joined by lines they cover the same pixels as
// the whole curve. Qt-free.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace scopra {

// P has x() and y() in device pixels (QPointF, for one). `out` is cleared first.
template <typename P>
void ThinToColumns(const P* points, size_t count, std::vector<P>& out) {
    out.clear();
    size_t i = 0;
    while (i < count) {
        const double column = std::floor(points[i].x());
        size_t lo = i;
        size_t hi = i;
        size_t end = i + 1;
        while (end < count && std::floor(points[end].x()) == column) {
            if (points[end].y() < points[lo].y()) {
                lo = end;
            }
            if (points[end].y() > points[hi].y()) {
                hi = end;
            }
            ++end;
        }
        if (lo == hi) {
            out.push_back(points[lo]);
        } else if (lo < hi) {
            out.push_back(points[lo]);
            out.push_back(points[hi]);
        } else {
            out.push_back(points[hi]);
            out.push_back(points[lo]);
        }
        i = end;
    }
}

}  // namespace scopra
