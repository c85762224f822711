// Formatting of displayed numbers: fixed or automatic decimals, the chosen decimal character
// and a unit. A format is a plain value: the settings or the command line make one, and the
// protocol being shown or printed derives its own with the automatic decimals of its range.
// Nothing here is shared between threads.
#pragma once

#include <string>
#include <string_view>

namespace scopra {

enum class AxisClass { General = 0, X = 1, Y = 2 };

struct NumberFormat {
    char decimalChar = ',';
    int fixedPrecision = -6;  // n >= 0: exactly n decimals; -n: at most n decimals
    int totalDigits = -1;     // 4..10, or -1 when automatic decimals are off
    int autoDecimalsX = -1;
    int autoDecimalsY = -1;

    // This format with the automatic decimals of a protocol's X and Y ranges.
    NumberFormat ForRange(double xMin, double xMax, double yMin, double yMax) const;
    // The decimals FormatByAxis uses for an axis class: the automatic decimals of X or Y when
    // in force, else fixedPrecision.
    int DecimalsByAxis(AxisClass axisClass) const;

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// Decimals for a range of `totalDigits` significant digits; -1 when totalDigits is negative
// or the range is empty (so that the fixed decimals apply).
int AutoDecimals(int totalDigits, double from, double to);

std::string FormatValue(const NumberFormat& format, int decimals, std::string_view unit, double x);
std::string FormatByAxis(const NumberFormat& format, std::string_view unit, AxisClass axisClass,
                         double x);
double ParseDisplayedValue(const NumberFormat& format, std::string_view text);

}  // namespace scopra
