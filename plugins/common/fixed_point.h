// Numbers in fixed-point notation as the plug-ins write them: a fixed number of decimals,
// halves rounded away from zero, "." as the decimal point, no grouping, independent of the
// process locale. A value that rounds to zero is written without a sign.
#pragma once

#include <cstddef>
#include <string>

namespace scopra::plugin {

inline constexpr int kMaxFixedDecimals = 64;

// Appends `value` with `decimals` (0 to kMaxFixedDecimals) decimals to `out` and returns the
// position of its decimal point in `out` (std::string::npos without one).
size_t AppendFixedPoint(std::string& out, double value, int decimals);

std::string FixedPointText(double value, int decimals);

}  // namespace scopra::plugin
