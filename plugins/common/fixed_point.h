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

// The quick route for the usual values (at most 15 decimals, magnitudes that fit 53 bits once
// scaled): writes the text into `out`, which must hold kQuickFixedPointCapacity characters,
// with `decimalPoint` as the point, and returns its end; null when the value needs the exact
// route of AppendFixedPoint (nothing is written then).
inline constexpr int kQuickDecimals = 15;
inline constexpr size_t kQuickFixedPointCapacity = 40;
char* WriteFixedPointQuickly(char* out, double value, int decimals, char decimalPoint);

}  // namespace scopra::plugin
