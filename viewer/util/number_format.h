// Formatting of displayed numbers: fixed or automatic decimals, the chosen decimal character
// and a unit. The format is process-wide: the settings set it, the protocol being shown sets
// the automatic decimals.
#pragma once

#include <string>
#include <string_view>

namespace scopra {

enum class AxisClass { General = 0, X = 1, Y = 2 };

struct NumberFormatState {
    char decimalChar = ',';
    int fixedPrecision = -6;  // n >= 0: exactly n decimals; -n: at most n decimals
    int totalDigits = -1;     // 4..10, or -1 when automatic decimals are off
    int autoDecimalsX = -1;
    int autoDecimalsY = -1;
};

const NumberFormatState& NumberFormat();
void SetNumberFormat(char decimalChar, int fixedPrecision, int totalDigits);
void SetAutoDecimals(double xMin, double xMax, double yMin, double yMax);
void ResetAutoDecimals();

// Decimals for a range of `totalDigits` significant digits; -1 when totalDigits is negative
// or the range is empty (so that the fixed decimals apply).
int AutoDecimals(int totalDigits, double from, double to);

std::string FormatValue(int decimals, std::string_view unit, double x);
// The decimals FormatByAxis uses for an axis class: the automatic decimals of X or Y when in
// force, else FixedPrecision.
int DecimalsByAxis(AxisClass axisClass);
std::string FormatByAxis(std::string_view unit, AxisClass axisClass, double x);
double ParseDisplayedValue(std::string_view text);

}  // namespace scopra
