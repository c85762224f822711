/*
 * Computes from a curve of unit points what a device reports: summary points, a display range,
 * window results and the area against a reference level. EvaluateWindow splits the curve at its
 * point of largest X into the outward and return halves, finds the first and last point inside the
 * window box on the chosen half, and judges by the sides the curve came from and went to; switch
 * windows instead look at the recorded switching events.
 */
#include "curve_evaluation.h"

#include <algorithm>
#include <cmath>

#include "curve_scaling.h"

namespace scopra::archive {
namespace {

// Side codes compared with a window's entry and exit; kAny accepts every side, including kNone for
// a missing neighbour point.
enum Side { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kAny = 4, kNone = -1 };

bool Inside(const WindowDefinitionLine& w, UnitPoint p) {
    return p.x >= w.xMin && p.x <= w.xMax && p.y >= w.yMin && p.y <= w.yMax;
}

// The edge a point outside the box lies beyond.
int SideOf(const WindowDefinitionLine& w, UnitPoint p) {
    // X is checked first, so a point beyond a corner counts as left or right, not top or bottom.
    if (p.x < w.xMin)
        return kLeft;
    if (p.x > w.xMax)
        return kRight;
    if (p.y > w.yMax)
        return kTop;
    if (p.y < w.yMin)
        return kBottom;
    return kNone;
}

bool SideMatches(int wanted, int actual) {
    return wanted == kAny || wanted == actual;
}

// The first of equal maxima wins; an empty curve gives 0.
size_t IndexOfMaxX(std::span<const UnitPoint> curve) {
    size_t best = 0;
    for (size_t i = 1; i < curve.size(); ++i)
        if (curve[i].x > curve[best].x)
            best = i;
    return best;
}

WindowResultLine SwitchWindow(const WindowDefinitionLine& w,
                              std::span<const SwitchEvent> switches) {
    // Fails unless an event of the style's kind lies in the box; the first such event fills all
    // four point pairs with its position.
    WindowResultLine r{w.style, 1, {}};
    const int kind = w.style == 10 ? 1 : 2;
    for (const SwitchEvent& e : switches) {
        if (e.kind != kind || !Inside(w, e.at))
            continue;
        r.result = 0;
        r.values = {e.at.x, e.at.y, e.at.x, e.at.y, e.at.x, e.at.y, e.at.x, e.at.y, 0};
        break;
    }
    return r;
}

}  // namespace

std::array<double, 8> CurveResults(std::span<const UnitPoint> curve) {
    if (curve.empty())
        return {};
    UnitPoint maxX = curve[0], minY = curve[0], maxY = curve[0];
    for (const UnitPoint& p : curve) {
        if (p.x > maxX.x)
            maxX = p;
        if (p.y < minY.y)
            minY = p;
        if (p.y > maxY.y)
            maxY = p;
    }
    const UnitPoint last = curve.back();
    return {last.x, last.y, maxX.x, maxX.y, minY.x, minY.y, maxY.x, maxY.y};
}

std::array<double, 4> DisplayRange(std::span<const UnitPoint> curve) {
    const auto r = CurveResults(curve);
    // The minima start at zero, so the range always contains the origin; the 1e-9 floors keep the
    // step above zero for a flat or empty curve.
    double xMin = 0, yMin = 0;
    for (const UnitPoint& p : curve) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
    }
    const double xMax = std::max(r[2], 1e-9), yMax = std::max(r[7] * 1.1, 1e-9);
    // A little pull on the way back is no reason to show a band below zero.
    if (yMin > -0.05 * yMax)
        yMin = 0;
    if (xMin > -0.05 * xMax)
        xMin = 0;
    const double xStep = NiceStep((xMax - xMin) / 10), yStep = NiceStep((yMax - yMin) / 10);
    return {std::floor(xMin / xStep) * xStep, std::ceil(xMax / xStep) * xStep,
            std::floor(yMin / yStep) * yStep, std::ceil(yMax / yStep) * yStep};
}

WindowResultLine EvaluateWindow(const WindowDefinitionLine& w, std::span<const UnitPoint> curve,
                                std::span<const SwitchEvent> switches) {
    // Style 0 is an unused window and gives a default result.
    if (w.style == 0)
        return {};
    if (w.style == 10 || w.style == 11)
        return SwitchWindow(w, switches);

    WindowResultLine r{w.style, 1, {}};
    if (curve.empty())
        return r;
    const size_t turn = IndexOfMaxX(curve);
    // The turning point belongs to both halves.
    const auto half = w.direction == 1 ? curve.subspan(turn) : curve.subspan(0, turn + 1);

    // first == half.size() means no point was inside.
    size_t first = half.size(), last = 0;
    UnitPoint low{0, 0}, high{0, 0};
    for (size_t i = 0; i < half.size(); ++i) {
        if (!Inside(w, half[i]))
            continue;
        if (first == half.size()) {
            first = i;
            low = high = half[i];
        }
        last = i;
        if (half[i].y < low.y)
            low = half[i];
        if (half[i].y > high.y)
            high = half[i];
    }
    if (first == half.size()) {
        // Never inside: only a window the curve must avoid is passed.
        r.result = w.style == 6 ? 0 : 1;
        return r;
    }

    const UnitPoint in = half[first], out = half[last];
    // Without a neighbour before the first or after the last inside point, the side is kNone,
    // which only kAny accepts.
    const int entered = first > 0 ? SideOf(w, half[first - 1]) : kNone;
    const int left = last + 1 < half.size() ? SideOf(w, half[last + 1]) : kNone;
    const bool endsInside = last + 1 == half.size();
    double extra = 0;
    bool ok = false;
    switch (w.style) {
        case 1:  // pass-through
        case 4:  // online
            ok = SideMatches(w.entry, entered) && SideMatches(w.exit, left);
            break;
        case 2:  // hysteresis: the force band the curve uses inside the box
            extra = high.y - low.y;
            ok = SideMatches(w.entry, entered) && SideMatches(w.exit, left);
            break;
        case 3:  // gradient between entry and exit
            // A vertical step gives a gradient of 0 rather than a division by zero.
            extra = out.x != in.x ? (out.y - in.y) / (out.x - in.x) : 0;
            ok = SideMatches(w.entry, entered) && SideMatches(w.exit, left);
            break;
        case 5:  // block: enters and stays until the end of its half
            ok = SideMatches(w.entry, entered) && endsInside;
            break;
        case 6:  // must not be touched
            ok = false;
            break;
        case 7:  // the last point lies in the box
            ok = endsInside;
            break;
        default:
            break;
    }
    // 0 means passed, 1 failed.
    r.result = ok ? 0 : 1;
    r.values = {in.x, in.y, out.x, out.y, low.x, low.y, high.x, high.y, extra};
    return r;
}

CurveArea AreaAgainst(std::span<const UnitPoint> curve, double reference) {
    CurveArea a;
    // Fewer than two points give zero area and width. For example, points (0, 2) and (1, 4)
    // against reference 1 give height 2 and step 1, so area 2 and width 1.
    for (size_t i = 1; i < curve.size(); ++i) {
        const double height = (curve[i].y + curve[i - 1].y) / 2 - reference;
        const double step = std::abs(curve[i].x - curve[i - 1].x);
        a.area += height * step;
        a.width += step;
    }
    return a;
}

}  // namespace scopra::archive
