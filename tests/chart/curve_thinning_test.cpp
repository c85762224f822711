/*
 * Checks the thinning rules on points already in pixel units: ThinLineToColumns per pixel column,
 * ThinMarkersToPixels per pixel, and ThinsPerColumn choosing when line thinning applies. Pt is the
 * smallest point type the functions accept here, with x(), y() and equality for comparing whole
 * outputs.
 */
#include "chart/curve_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace scopra {
namespace {

struct Pt {
    double px, py;
    double x() const { return px; }
    double y() const { return py; }
    bool operator==(const Pt&) const = default;
};

TEST(CurveThinning, KeepsFirstExtremesAndLastOfEachColumnInOrder) {
    // Column 0 keeps its first (0.1, 5), its largest (0.5, 9), its smallest (0.7, 1) and its last
    // (0.95, 4) and drops (0.9, 4); in column 2 the smallest is also the last, so (2.8, 2) is kept
    // once and (2.7, 6) goes.
    const std::vector<Pt> in = {{0.1, 5}, {0.5, 9}, {0.7, 1}, {0.9, 4}, {0.95, 4},  // column 0
                                {1.2, 3}, {1.5, 3},                                 // column 1
                                {2.5, 4}, {2.6, 8}, {2.7, 6}, {2.8, 2},             // column 2
                                {3.0, 7}};
    std::vector<Pt> out;
    ThinLineToColumns(in.data(), in.size(), out);
    const std::vector<Pt> expected = {{0.1, 5}, {0.5, 9}, {0.7, 1}, {0.95, 4}, {1.2, 3},
                                      {1.5, 3}, {2.5, 4}, {2.6, 8}, {2.8, 2},  {3.0, 7}};
    EXPECT_EQ(out, expected);

    // A dense curve keeps at most four points a column, its ends and its peaks.
    std::vector<Pt> dense;
    for (int i = 0; i < 1000; ++i) {
        // x runs 0..9.99, ten columns of 100 points, so at most 40 survive; point 537 gets +5 and
        // is the largest in column 5.
        dense.push_back({i / 100.0, std::sin(i) + (i == 537 ? 5.0 : 0.0)});
    }
    ThinLineToColumns(dense.data(), dense.size(), out);
    EXPECT_LE(out.size(), 40u);
    EXPECT_EQ(out.front(), dense.front());
    EXPECT_EQ(out.back(), dense.back());
    EXPECT_NE(std::find(out.begin(), out.end(), dense[537]), out.end()) << "the peak stays";
}

TEST(CurveThinning, MarkersKeepOnePointPerPixel) {
    const std::vector<Pt> markers = {{1.1, 1.2}, {1.2, 0.9}, {3, 3}, {1, 1}};
    std::vector<Pt> out;
    ThinMarkersToPixels(markers.data(), markers.size(), out);
    // (1.2, 0.9) is dropped beside (1.1, 1.2), while the final (1, 1) stays although it shares the
    // first point's pixel, so only points next to each other are compared.
    EXPECT_EQ(out, (std::vector<Pt>{{1.1, 1.2}, {3, 3}, {1, 1}}));
}

TEST(CurveThinning, LinesDenserThanTheColumnsUnlessEveryPointShowsUnderAOnePixelPen) {
    struct Case {
        CurveKind kind;
        bool allPoints;
        size_t pixels;
        double pen;
        bool thinned;
    };
    // With 500 columns, a reduced line thins only above 500 points; with allPoints it thins only
    // under a pen wider than one pixel, and markers are never thinned per column.
    for (const Case& c : {Case{CurveKind::Line, false, 501, 1.0, true},
                          Case{CurveKind::Line, false, 500, 1.0, false},
                          Case{CurveKind::Line, true, 5000, 1.0, false},
                          Case{CurveKind::Line, true, 5000, 4.7, true},
                          Case{CurveKind::Line, true, 500, 4.7, false},
                          Case{CurveKind::Markers, false, 5000, 4.7, false}}) {
        EXPECT_EQ(ThinsPerColumn(c.kind, c.allPoints, c.pixels, 500, c.pen), c.thinned)
            << c.pixels << " " << c.allPoints << " " << c.pen;
    }
}

}  // namespace
}  // namespace scopra
