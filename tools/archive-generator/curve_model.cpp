#include "curve_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace scopra::archive {
namespace {

// A smooth max(0, z) with a rounding of width w.
double SoftPlus(double z, double w) {
    if (w <= 0)
        return std::max(z, 0.0);
    const double t = z / w;
    return t > 30 ? z : w * std::log1p(std::exp(t));
}

double Sigmoid(double z, double w) {
    return 1.0 / (1.0 + std::exp(-std::clamp(z / w, -60.0, 60.0)));
}

// Stick-slip ripple of a sliding fit: three waves of unrelated lengths, so that the pattern
// does not repeat within a stroke. Values lie within about -1 to 1.
struct Ripple {
    std::array<double, 3> length{}, phase{}, weight{};

    Ripple(double scale, RandomSource& random) {
        length[0] = random.Real(0.3, 1.5) * scale;
        length[1] = length[0] * random.Real(0.27, 0.45);
        length[2] = length[0] * random.Real(1.7, 3.1);
        weight = {0.55, random.Real(0.15, 0.3), random.Real(0.15, 0.3)};
        for (double& p : phase)
            p = random.Real(0, 2 * std::numbers::pi);
    }
    double operator()(double s) const {
        double r = 0;
        for (size_t k = 0; k < length.size(); ++k)
            r += weight[k] * std::sin(2 * std::numbers::pi * s / length[k] + phase[k]);
        return r;
    }
};

// The force a press needs at travel s past the contact, without noise.
struct PressFitForce {
    const CurveShape& shape;
    double elastic;  // stiffness of the rise
    Ripple ripple;

    double operator()(double s) const {
        const double w = std::max(shape.kneeSharpness, 1e-6);
        double f = elastic * SoftPlus(s, w * 0.3) -
                   (elastic - shape.plateauSlope) * SoftPlus(s - shape.kneeTravel, w);
        const double sliding = Sigmoid(s - shape.kneeTravel, w);
        f += shape.kneeForce * shape.ripple * sliding * ripple(s);
        if (shape.endStop) {
            const double stop = shape.stroke - shape.contact - 0.04 * shape.stroke;
            f += 4 * elastic * SoftPlus(s - stop, w * 0.2);
        }
        return f;
    }
};

struct SwitchForce {
    const CurveShape& shape;
    double spring, preload, snapAt, snapWidth;

    double operator()(double s, double snapPoint) const {
        if (s < 0)
            return 0.05 * preload * std::exp(s / std::max(snapWidth, 1e-6));
        double f = preload + spring * s;
        f -= shape.snapDrop * (preload + spring * snapPoint) * Sigmoid(s - snapPoint, snapWidth);
        if (shape.endStop) {
            const double stop = (shape.stroke - shape.contact) * 0.95;
            f += 20 * spring * SoftPlus(s - stop, snapWidth);
        }
        return f;
    }
};

int ForwardCount(const CurveShape& shape) {
    const int total = std::max(shape.points, 4);
    const int back =
        shape.returnStroke
            ? static_cast<int>(std::lround(total * std::clamp(shape.returnShare, 0.0, 0.6)))
            : 0;
    return std::max(total - back, 2);
}

// Positions of a stroke sampled at a constant rate: evenly spaced with a little jitter of
// the ram speed.
double Position(double from, double to, int i, int count, double jitter, RandomSource& random) {
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    double x = from + (to - from) * t;
    if (i > 0 && i < count - 1)
        x += random.Normal(0, jitter);
    return x;
}

// Where the ram turns back: at the end of the stroke, or earlier when it runs onto the stop
// and the force reaches the press's cut-off.
double TurningPoint(const CurveShape& shape, const PressFitForce& force) {
    const double end = shape.start + shape.stroke;
    if (!shape.endStop)
        return end;
    const double from = shape.stroke - shape.contact - 0.04 * shape.stroke;
    const double cutOff = force(from) + 1.5 * shape.kneeForce;
    constexpr int kSteps = 400;
    for (int k = 0; k <= kSteps; ++k) {
        const double s = from + (shape.stroke - shape.contact - from) * k / kSteps;
        if (force(s) >= cutOff)
            return shape.start + shape.contact + s;
    }
    return end;
}

GeneratedCurve PressFit(const CurveShape& shape, RandomSource& random) {
    GeneratedCurve curve;
    const int forward = ForwardCount(shape);
    const int back = std::max(shape.points, 4) - forward;
    const PressFitForce force{shape, shape.kneeForce / std::max(shape.kneeTravel, 1e-6),
                              Ripple(std::max(shape.stroke / 20, 1e-6), random)};
    const double sigma = shape.kneeForce * shape.noise;
    const double jitter = shape.stroke / forward * 0.15;
    curve.points.reserve(static_cast<size_t>(forward) + static_cast<size_t>(back));
    const double end = TurningPoint(shape, force);
    // While the part slides, the friction wanders a little besides the ripple.
    double drift = 0;
    const double driftKeep = std::pow(0.5, 1.0 / std::max(forward / 60.0, 1.0));
    for (int i = 0; i < forward; ++i) {
        const double x = Position(shape.start, end, i, forward, jitter, random);
        const double s = x - shape.start - shape.contact;
        drift = driftKeep * drift + random.Normal(0, sigma * 0.5);
        const double sliding = Sigmoid(s - shape.kneeTravel, std::max(shape.kneeSharpness, 1e-6));
        curve.points.push_back({x, force(s) + sliding * drift + random.Normal(0, sigma)});
    }
    if (back > 0) {
        // Unloading is stiffer than loading; the force falls to nothing within a short way
        // and then stays near zero (a little pull from the part's grip).
        const double top = force(end - shape.start - shape.contact);
        const double unloading = 1.6 * shape.kneeForce / std::max(shape.kneeTravel, 1e-6);
        const double home = shape.start + shape.contact * 0.5;
        const double pull = shape.kneeForce * random.Real(0.0, 0.015);
        for (int i = 1; i <= back; ++i) {
            const double x = Position(end, home, i, back + 1, jitter, random);
            const double f = SoftPlus(top - unloading * (end - x), shape.kneeForce * 0.01) -
                             pull * Sigmoid(end - x - top / unloading, 0.05 * shape.stroke);
            curve.points.push_back({x, f + random.Normal(0, sigma)});
        }
    }
    return curve;
}

GeneratedCurve Switch(const CurveShape& shape, RandomSource& random) {
    GeneratedCurve curve;
    const int forward = ForwardCount(shape);
    const int back = std::max(shape.points, 4) - forward;
    const double travel = shape.stroke - shape.contact;
    const SwitchForce force{shape, shape.kneeForce / std::max(travel, 1e-6), shape.kneeForce * 0.3,
                            shape.switchAt * travel, travel * 0.01};
    const double sigma = shape.kneeForce * shape.noise;
    const double jitter = shape.stroke / forward * 0.1;
    const double end = shape.start + shape.stroke;
    curve.points.reserve(static_cast<size_t>(forward) + static_cast<size_t>(back));
    for (int i = 0; i < forward; ++i) {
        const double x = Position(shape.start, end, i, forward, jitter, random);
        const double s = x - shape.start - shape.contact;
        curve.points.push_back({x, force(s, force.snapAt) + random.Normal(0, sigma)});
    }
    curve.switches.push_back({1,
                              {shape.start + shape.contact + force.snapAt,
                               force(force.snapAt - 2 * force.snapWidth, force.snapAt)}});
    if (back > 0) {
        // The way back: less force (hysteresis), the contact snaps back a little earlier.
        const double snapBack = force.snapAt * 0.85;
        const double home = shape.start;
        for (int i = 1; i <= back; ++i) {
            const double x = Position(end, home, i, back + 1, jitter, random);
            const double s = x - shape.start - shape.contact;
            curve.points.push_back({x, 0.8 * force(s, snapBack) + random.Normal(0, sigma)});
        }
        curve.switches.push_back({2,
                                  {shape.start + shape.contact + snapBack,
                                   0.8 * force(snapBack + 2 * force.snapWidth, snapBack)}});
    }
    return curve;
}

}  // namespace

GeneratedCurve GenerateCurve(const CurveShape& shape, RandomSource& random) {
    return shape.kind == CurveKind::Switch ? Switch(shape, random) : PressFit(shape, random);
}

}  // namespace scopra::archive
