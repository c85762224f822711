/*
 * Derives a station's fixed settings from the nominal curve of a good part. PrepareStation draws
 * that curve without noise or ripple, splits off the forward stroke, places each configured window
 * with PlaceWindow, takes the display range and sets the area limits around the nominal area.
 * Window edges are rounded to steps of about a thousandth of the stroke and of the knee force.
 */
#include "station_setup.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "curve_evaluation.h"
#include "curve_scaling.h"

namespace scopra::archive {
namespace {

struct Box {
    double xMin, xMax, yMin, yMax;
};

// The force range of the forward stroke between two positions.
Box ForceBand(std::span<const UnitPoint> forward, double xFrom, double xTo) {
    // With no forward point between xFrom and xTo the band collapses to 0 to 0, and the caller's
    // margins then centre the window on zero force.
    Box b{xFrom, xTo, 1e300, -1e300};
    for (const UnitPoint& p : forward) {
        if (p.x < xFrom || p.x > xTo)
            continue;
        b.yMin = std::min(b.yMin, p.y);
        b.yMax = std::max(b.yMax, p.y);
    }
    if (b.yMin > b.yMax)
        b.yMin = b.yMax = 0;
    return b;
}

double RoundTo(double value, double step) {
    // Example: 5.3712 at step 0.01 gives 5.37.
    return std::round(value / step) * step;
}

WindowDefinitionLine Window(int style, Box b, int entry, int exit, int direction, double xStep,
                            double yStep) {
    return {style,
            RoundTo(b.xMin, xStep),
            RoundTo(b.xMax, xStep),
            RoundTo(b.yMin, yStep),
            RoundTo(b.yMax, yStep),
            entry,
            exit,
            direction};
}

WindowDefinitionLine PlaceWindow(int style, const CurveShape& s, std::span<const UnitPoint> all,
                                 std::span<const UnitPoint> forward,
                                 std::span<const SwitchEvent> switches) {
    const double k = s.kneeForce;
    const double rise = s.start + s.contact;  // where the force starts
    const double knee = rise + s.kneeTravel;  // where the part starts to slide
    const double end = s.start + s.stroke;    // end of the forward stroke
    // With an end stop only the first 90 % of the path after the knee counts as plateau, which
    // keeps plateau windows off the steep rise at the stop.
    const double plateau = (end - knee) * (s.endStop ? 0.9 : 1.0);
    const double xStep = NiceStep(s.stroke / 1000), yStep = NiceStep(k / 1000);
    switch (style) {
        case 1: {  // through the rise, left to right
            // Example for the bush (contact 5, knee travel 1.2): X runs from start+5.36 to
            // start+5.84, and Y is the force found there widened by a fifth of the knee force each
            // way.
            Box b = ForceBand(forward, rise + 0.3 * s.kneeTravel, rise + 0.7 * s.kneeTravel);
            b.yMin -= 0.2 * k, b.yMax += 0.2 * k;
            return Window(1, b, 0, 1, 0, xStep, yStep);
        }
        case 2: {  // over part of the plateau; the band the force uses is the hysteresis
            Box b = ForceBand(forward, knee + 0.2 * plateau, knee + 0.5 * plateau);
            b.yMin -= 0.15 * k, b.yMax += 0.15 * k;
            return Window(2, b, 0, 1, 0, xStep, yStep);
        }
        case 3: {  // across the rise, bottom to top: its gradient
            const Box b{rise - 0.2 * s.kneeTravel, knee, 0.3 * k, 0.6 * k};
            // The rise box is fixed at 30 % to 60 % of the knee force rather than measured, with
            // entry 3 and exit 2 instead of the 0 and 1 of the plateau windows.
            return Window(3, b, 3, 2, 0, xStep, yStep);
        }
        case 4: {  // late on the plateau
            Box b = ForceBand(forward, knee + 0.6 * plateau, knee + 0.85 * plateau);
            b.yMin -= 0.15 * k, b.yMax += 0.15 * k;
            return Window(4, b, 0, 1, 0, xStep, yStep);
        }
        case 5: {  // the stroke must end in the box
            Box b = ForceBand(forward, end - 0.08 * s.stroke, end + 0.05 * s.stroke);
            // The top grows by a quarter plus a tenth of the knee force, so an end-stop spike
            // still ends inside the box.
            b.yMin -= 0.15 * k, b.yMax = b.yMax * 1.25 + 0.1 * k;
            return Window(5, b, 0, 0, 0, xStep, yStep);
        }
        case 6: {  // too much force on the plateau
            const Box band = ForceBand(forward, knee + 0.2 * plateau, knee + 0.8 * plateau);
            // The box lies entirely above the highest nominal plateau force, from 0.2 to 0.6 knee
            // forces over it.
            const Box b{band.xMin, band.xMax, band.yMax + 0.2 * k, band.yMax + 0.6 * k};
            return Window(6, b, 4, 4, 0, xStep, yStep);
        }
        case 7: {  // where the curve ends
            // Uses the last point of the whole curve, which must not be empty. The direction is 1
            // when there is a return stroke.
            const UnitPoint last = all.back();
            const Box b{last.x - 0.05 * s.stroke, last.x + 0.05 * s.stroke, last.y - 0.1 * k,
                        last.y + 0.1 * k};
            return Window(7, b, 4, 4, s.returnStroke ? 1 : 0, xStep, yStep);
        }
        case 10:
        case 11: {  // around the switching point of the forward or the return stroke
            const int kind = style == 10 ? 1 : 2;
            for (const SwitchEvent& e : switches) {
                if (e.kind != kind)
                    continue;
                const Box b{e.at.x - 0.06 * s.stroke, e.at.x + 0.06 * s.stroke, e.at.y - 0.15 * k,
                            e.at.y + 0.15 * k};
                return Window(style, b, 1, 0, kind - 1, xStep, yStep);
            }
            // A missing switching event of that kind gives a default line, as does any unknown
            // style.
            return {};
        }
        default:
            return {};
    }
}

}  // namespace

double AreaReference(int style, const std::array<double, 8>& r) {
    // Picks entries 1, 3, 5 and 7 of CurveResults for styles 1 to 4. Style 0 and unknown styles
    // give 0.
    switch (style) {
        case 1:
            return r[1];
        case 2:
            return r[3];
        case 3:
            return r[5];
        case 4:
            return r[7];
        default:
            return 0;
    }
}

StationSetup PrepareStation(const StationProgram& program) {
    StationSetup setup;
    setup.program = &program;
    CurveShape nominal = program.shape;
    nominal.noise = 0;
    nominal.ripple = 0;
    // The nominal curve gets at least 200 points, whatever the station requests.
    nominal.points = std::max(program.requestedCount, 200);
    // Seeded with the program number, so a station's nominal curve is the same in every run.
    RandomSource random(program.program);
    const GeneratedCurve curve = GenerateCurve(nominal, random);
    const std::span<const UnitPoint> all = curve.points;
    size_t turn = 0;
    // turn is the first point of largest X, and the forward stroke runs up to and including it.
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].x > all[turn].x)
            turn = i;
    const auto forward = all.subspan(0, turn + 1);

    // Styles past the number of window slots are ignored.
    for (size_t n = 0; n < program.windowStyles.size() && n < setup.windows.size(); ++n) {
        setup.windows[n] =
            PlaceWindow(program.windowStyles[n], nominal, all, forward, curve.switches);
    }
    setup.zoom = DisplayRange(all);

    const auto results = CurveResults(all);
    const double reference =
        AreaReference(program.area.referenceStyle, results) + program.area.offset;
    const double area = AreaAgainst(all, reference).area;
    const double tolerance = std::abs(area) * program.area.tolerance;
    // The rounding step is about a twentieth of the tolerance, with a floor that keeps it positive
    // when the area is 0. Example: area 1000 and tolerance 0.08 give 920 and 1080, rounded to
    // NiceStep(4).
    const double step = NiceStep(std::max(tolerance / 20, 1e-6));
    setup.minArea = RoundTo(area - tolerance, step);
    setup.maxArea = RoundTo(area + tolerance, step);
    return setup;
}

}  // namespace scopra::archive
