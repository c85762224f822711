// Force-displacement curves as a press or a switch tester records them, in units (X a way,
// Y a force). The shapes follow the physics loosely: free travel, an elastic rise, a knee
// where the part starts to slide, a friction plateau with stick-slip ripple, an optional end
// stop and an optional return stroke on which the force falls away.
#pragma once

#include <vector>

#include "random_source.h"

namespace scopra::archive {

struct UnitPoint {
    double x = 0;
    double y = 0;
};

enum class CurveKind {
    PressFit,  // rise, knee, plateau
    Switch,    // spring rise with a snap (force drop) at the switching point
};

struct CurveShape {
    CurveKind kind = CurveKind::PressFit;
    double start = 0;            // X where the stroke begins
    double stroke = 20;          // forward travel
    double contact = 4;          // travel until the tool touches the part
    double kneeTravel = 2;       // travel from contact to the knee
    double kneeForce = 1000;     // force at the knee
    double plateauSlope = 40;    // force gained per unit of travel after the knee
    double kneeSharpness = 0.2;  // width of the rounding at the knee, in X units
    double ripple = 0.02;        // stick-slip ripple, relative to the knee force
    double noise = 0.004;        // measurement noise, relative to the knee force
    bool endStop = false;        // the ram runs onto a stop at the end of the stroke
    bool returnStroke = true;
    double returnShare = 0.25;  // share of the points on the way back
    int points = 1000;
    // Switch curves: where the contact snaps and how far the force drops.
    double switchAt = 0.6;   // relative position in the forward stroke
    double snapDrop = 0.35;  // relative force drop at the snap
};

// Switching events of a switch curve (kind 1 forward, kind 2 on the way back).
struct SwitchEvent {
    int kind = 1;
    UnitPoint at;
};

struct GeneratedCurve {
    std::vector<UnitPoint> points;
    std::vector<SwitchEvent> switches;
};

GeneratedCurve GenerateCurve(const CurveShape& shape, RandomSource& random);

}  // namespace scopra::archive
