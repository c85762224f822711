// Where a chart axis gets its labelled ticks: a step of 1, 2, 2.5 or 5 times a power of ten
// that gives 5 to 10 labels, as many as the axis has room for. Shared by every chart that
// draws axes (the viewer, the command line's chart and the reports).
#pragma once

#include <functional>
#include <vector>

namespace scopra {

struct AxisTicks {
    double step = 0.0;
    int decimals = 0;  // decimals that show every tick exactly
    std::vector<double> values;
};

// The room one label of `ticks` takes along the axis, in pixels, gap to the next included
// (the widest label text on a horizontal axis, the line height on a vertical one).
using LabelRoom = std::function<double(const AxisTicks& ticks)>;

// The ticks of [min, max] (in either order) on an axis `length` pixels long: the smallest step
// whose 5 to 10 labels fit. An axis too short even for five labels gets fewer (down to two) so
// that labels never overlap. An empty or non-finite range gives one tick at min (none when
// min is not finite).
// With `wholeSteps` only whole steps count (an axis of value numbers); a range without room
// for two of them gets the whole numbers inside it.
AxisTicks ChooseAxisTicks(double min, double max, double length, const LabelRoom& labelRoom,
                          bool wholeSteps = false);
AxisTicks ChooseAxisTicks(double min, double max, double length, double labelRoom);

}  // namespace scopra
