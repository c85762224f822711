/*
 * Formats numbers for display and reads displayed text back into numbers. ForRange copies a format
 * and fills in the X and Y decimals that AutoDecimals derives from the ranges. FormatByAxis asks
 * DecimalsByAxis for the decimals and hands them to FormatValue, which applies the decimal
 * character and the unit. ParseDisplayedValue undoes that formatting.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scopra {
NumberFormat NumberFormat::ForRange(double xMin, double xMax, double yMin, double yMax) const {
    NumberFormat format = *this;
    format.autoDecimalsX = AutoDecimals(totalDigits, xMax, xMin);
    format.autoDecimalsY = AutoDecimals(totalDigits, yMax, yMin);
    return format;
}

int NumberFormat::DecimalsByAxis(AxisClass axisClass) const {
    if (axisClass == AxisClass::X && autoDecimalsX >= 0)
        return autoDecimalsX;
    if (axisClass == AxisClass::Y && autoDecimalsY >= 0)
        return autoDecimalsY;
    return fixedPrecision;
}

int AutoDecimals(int totalDigits, double from, double to) {
    if (totalDigits < 0)
        return -1;
    double range = std::fabs(from - to);
    // The negated test also catches NaN as well as zero.
    if (!(range > 0) || !std::isfinite(range))
        return -1;
    // Worked example: with 6 total digits and a range of 123.4, log10 gives 2.09, which truncates
    // to 2, so 6 - 3 = 3 decimals. A range of 0.05 gives -1, so 6 - 0 = 6 decimals.
    int d = static_cast<int>(std::trunc(std::log10(range)));
    int decimals = totalDigits - (d + 1);
    return decimals > 0 ? decimals : 0;
}

std::string FormatValue(const NumberFormat& format, int decimals, std::string_view unit, double x) {
    // A negative count means "at most": -6 prints 2.5 as "2.500000", and the trimming below leaves
    // "2,5".
    int digits = std::abs(decimals);
    char buffer[400];
    int length = std::snprintf(buffer, sizeof buffer, "%.*f", digits, x);
    std::string text;
    if (length < 0) {
        text = "0";
    } else if (static_cast<size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<size_t>(length));
    } else {
        // Very large values overflow the buffer, so the text is printed again at its full length.
        // The extra byte holds snprintf's terminator.
        text.resize(static_cast<size_t>(length));
        std::snprintf(text.data(), text.size() + 1, "%.*f", digits, x);
    }
    // A value that rounds to zero is written without a sign ("0,00", not "-0,00").
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    size_t point = text.find('.');
    if (point != std::string::npos) {
        char decimalChar = format.decimalChar;
        text[point] = decimalChar;
        if (decimals < 0) {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == decimalChar)
                text.pop_back();
        }
    }
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

std::string FormatByAxis(const NumberFormat& format, std::string_view unit, AxisClass axisClass,
                         double x) {
    return FormatValue(format, format.DecimalsByAxis(axisClass), unit, x);
}

double ParseDisplayedValue(const NumberFormat& format, std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    bool replaced = false;
    char decimalChar = format.decimalChar;
    // Only the first decimal character becomes a point. Blanks and unit letters are dropped, so
    // "12,5 mV" reads as 12.5.
    for (char c : text) {
        if (!replaced && c == decimalChar) {
            c = '.';
            replaced = true;
        }
        if (c == '-' || c == '.' || (c >= '0' && c <= '9'))
            kept += c;
    }
    if (kept.empty())
        return 0.0;
    double value = 0.0;
    auto result =
        std::from_chars(kept.data(), kept.data() + kept.size(), value, std::chars_format::fixed);
    // Text that from_chars rejects, such as a lone "-", gives 0.
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace scopra
