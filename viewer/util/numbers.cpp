#include "numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace scopra {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Consumes a hexadecimal prefix ("$", "x", "X", "0x", "0X") at text[pos]; returns whether one
// was found and moves pos behind it.
bool SkipHexPrefix(std::string_view text, size_t& pos) {
    if (pos >= text.size())
        return false;
    char c = text[pos];
    if (c == '$' || c == 'x' || c == 'X') {
        ++pos;
        return true;
    }
    if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        pos += 2;
        return true;
    }
    return false;
}

constexpr double kLargest = std::numeric_limits<double>::max();

// Whether a mantissa that from_chars reports out of range is too large (rather than too
// small): it has a non-zero digit before its decimal point.
bool MantissaOverflows(std::string_view mantissa) {
    for (char c : mantissa) {
        if (c == '.')
            return false;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// value * 10^exponent, kept finite: zero stays zero for any exponent, and a result beyond the
// double range stops at the largest finite value (as ParseInt stops at its range limits).
double ScaleByPowerOfTen(double value, int exponent) {
    if (value == 0.0 || exponent == 0)
        return value;
    // Powers up to 10^22 are exact, so one multiplication or division rounds correctly.
    // Larger ones take two steps, so that 1E-300 with exponent 600 does not pass through
    // infinity.
    auto scale = [](double x, int e) {
        return e >= 0 ? x * std::pow(10.0, e) : x / std::pow(10.0, -e);
    };
    double scaled = exponent >= -22 && exponent <= 22
                        ? scale(value, exponent)
                        : scale(scale(value, exponent / 2), exponent - exponent / 2);
    if (std::isinf(scaled))
        return value < 0 ? -kLargest : kLargest;
    return scaled;
}

}  // namespace

std::string IntText(int64_t n) {
    return std::to_string(n);
}

std::string PaddedIntText(int64_t n, int width, bool zeroPad) {
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), zeroPad ? '0' : ' ');
    }
    return n < 0 ? "-" + digits : digits;
}

int32_t ParseInt(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (SkipHexPrefix(text, pos)) {
        uint32_t pattern = 0;
        for (; pos < text.size(); ++pos) {
            int digit = HexDigitValue(text[pos]);
            if (digit < 0)
                break;
            pattern = (pattern << 4) | static_cast<uint32_t>(digit);
        }
        int32_t value = static_cast<int32_t>(pattern);
        return negative ? static_cast<int32_t>(0u - pattern) : value;
    }
    constexpr int64_t kLimit = int64_t{1} << 32;
    int64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (value < kLimit)
            value = value * 10 + (text[pos] - '0');
    }
    if (negative) {
        value = -value;
        if (value < std::numeric_limits<int32_t>::min())
            return std::numeric_limits<int32_t>::min();
    } else if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

int32_t ParseHex(std::string_view text) {
    if (!text.empty() && text.front() == '$')
        return ParseInt(text);
    // Same result as ParseInt("$" + text) without building the text.
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    if (pos > 0)
        return 0;  // "$ 12": the blank ends the number before any digit
    uint32_t pattern = 0;
    for (; pos < text.size(); ++pos) {
        int digit = HexDigitValue(text[pos]);
        if (digit < 0)
            break;
        pattern = (pattern << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(pattern);
}

double ParseFloat(std::string_view text) {
    int exponent = 0;
    size_t mark = text.find('E');
    if (mark == std::string_view::npos)
        mark = text.find('e');
    if (mark == std::string_view::npos)
        mark = text.find('^');
    if (mark != std::string_view::npos) {
        exponent = ParseInt(text.substr(mark + 1));
        text = text.substr(0, mark);
    }
    if (text.empty())
        return 0.0;

    // Rebuild the mantissa from the right: the last non-number character becomes the decimal
    // point, every other one (thousands marks, stray characters) is dropped.
    char buffer[128];
    std::string rebuilt;
    char* out = buffer;
    bool large = text.size() >= sizeof buffer;
    if (large) {
        rebuilt.resize(text.size());
        out = rebuilt.data();
    }
    size_t length = 0;
    size_t capacity = large ? rebuilt.size() : sizeof buffer;
    bool pointPlaced = false;
    for (size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c == '-' || IsDigit(c)) {
            out[capacity - 1 - length++] = c;
        } else if (!pointPlaced) {
            out[capacity - 1 - length++] = '.';
            pointPlaced = true;
        }
    }
    const char* begin = out + capacity - length;
    double value = 0.0;
    // A "-" inside the rebuilt mantissa ends the number: its valid beginning counts.
    auto result = std::from_chars(begin, begin + length, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        value = MantissaOverflows(std::string_view(begin, length)) ? kLargest : 0.0;
        if (length > 0 && *begin == '-')
            value = -value;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return ScaleByPowerOfTen(value, exponent);
}

std::optional<int32_t> ParseIniInt(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (SkipHexPrefix(text, pos)) {
        size_t digits = text.size() - pos;
        if (digits == 0 || digits > 8)
            return std::nullopt;
        uint32_t pattern = 0;
        for (; pos < text.size(); ++pos) {
            int digit = HexDigitValue(text[pos]);
            if (digit < 0)
                return std::nullopt;
            pattern = (pattern << 4) | static_cast<uint32_t>(digit);
        }
        return negative ? static_cast<int32_t>(0u - pattern) : static_cast<int32_t>(pattern);
    }
    if (pos >= text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos]))
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        if (value > int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string HexCodeText(int32_t n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08x", static_cast<uint32_t>(n));
    return buffer;
}

std::string DurationText(int64_t seconds, char separator) {
    int64_t s = seconds % 60;
    int64_t m = (seconds / 60) % 60;
    int64_t h = seconds / 3600;
    std::string text;
    if (h != 0) {
        text = IntText(h) + separator + PaddedIntText(m, 2, true);
    } else {
        text = IntText(m);
    }
    return text + separator + PaddedIntText(s, 2, true);
}

double RoundToNiceStep(double reference, double x) {
    if (reference == 0.0)
        return x;
    double l = std::log10(std::fabs(reference));
    double whole = std::trunc(l);
    double f = l - whole;
    double p = std::pow(10.0, whole);
    double step = f > 0.7 ? p / 10 : (f > 0.3 ? p / 40 : p / 50);
    return step * std::nearbyint(x / step);
}

}  // namespace scopra
