#include "plugins/common/fixed_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace scopra::plugin {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr uint64_t kPowersOfTen[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000};

// The exact route for every value: the shortest correctly rounded text of to_chars, with a
// value that lies exactly halfway moved one unit in the last place away from zero first
// (to_chars rounds such a tie to the even neighbour). A double lies exactly halfway between
// two texts of `decimals` decimals exactly when value * 2^(decimals + 1) is an odd integer.
size_t AppendExact(std::string& out, double value, int decimals) {
    double scaled = std::ldexp(value, decimals + 1);
    if (std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0)
        value = std::nextafter(value, value < 0 ? -INFINITY : INFINITY);
    // The widest finite double has 309 digits before the point.
    char buffer[400 + kMaxFixedDecimals];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        end = buffer;
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    if (!text.empty() && text.front() == '-' &&
        text.find_first_not_of("-0.") == std::string_view::npos)
        text.remove_prefix(1);
    size_t start = out.size();
    out += text;
    size_t point = text.find('.');
    return point == std::string_view::npos ? std::string::npos : start + point;
}

}  // namespace

// The usual route: |value| * 10^decimals in one multiplication, rounded as an integer. It is
// taken only when that product's rounding error cannot reach a halfway point, so its result
// is the exact one.
char* WriteFixedPointQuickly(char* out, double value, int decimals, char decimalPoint) {
    if (decimals < 0 || decimals > kQuickDecimals || !std::isfinite(value))
        return nullptr;
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * static_cast<double>(kPowersOfTen[decimals]);
    if (!(scaled < 9.0e15))
        return nullptr;
    // Below 2^53 the conversion truncates exactly, and the difference is exact as well.
    const auto whole = static_cast<uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    // The product is off by at most half a unit in its last place, which is less than this.
    const double error = scaled * 2.3e-16;
    if (std::fabs(fraction - 0.5) <= error)
        return nullptr;
    const uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
    const uint64_t unit = kPowersOfTen[decimals];
    const uint64_t integerPart = n / unit;
    uint64_t fractionPart = n - integerPart * unit;
    char* p = out;
    if (value < 0 && n != 0)
        *p++ = '-';
    p = std::to_chars(p, p + 20, integerPart).ptr;
    if (decimals > 0) {
        *p++ = decimalPoint;
        // The decimals from the last one forwards, two at a time.
        char* digit = p + decimals;
        while (digit - p >= 2) {
            const char* pair = kDigitPairs + 2 * (fractionPart % 100);
            fractionPart /= 100;
            *--digit = pair[1];
            *--digit = pair[0];
        }
        if (digit != p)
            *--digit = static_cast<char>('0' + fractionPart % 10);
        p += decimals;
    }
    return p;
}

size_t AppendFixedPoint(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    char buffer[kQuickFixedPointCapacity];
    if (char* end = WriteFixedPointQuickly(buffer, value, decimals, '.')) {
        const size_t start = out.size();
        out.append(buffer, static_cast<size_t>(end - buffer));
        const size_t point = out.find('.', start);
        return point;
    }
    return AppendExact(out, value, decimals);
}

std::string FixedPointText(double value, int decimals) {
    std::string text;
    AppendFixedPoint(text, value, decimals);
    return text;
}

}  // namespace scopra::plugin
