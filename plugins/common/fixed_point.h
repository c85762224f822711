// Numbers in fixed-point notation as the plug-ins write them: a fixed number of decimals,
// halves rounded away from zero, "." as the decimal point, no grouping, independent of the
// process locale. A value that rounds to zero is written without a sign.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Writes `n` in decimal at `out` and returns the end (at most 20 characters).
char* WriteDecimal(char* out, uint64_t n);

namespace fixed_point_detail {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr uint64_t kPowersOfTen[] = {1,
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

inline void WritePair(char* out, uint32_t pair) {
    std::memcpy(out, kDigitPairs + 2 * pair, 2);
}

// Exactly `Count` digits of `n` (below 10^Count), leading zeros included.
template <int Count>
inline void WriteDigits(char* out, uint64_t n) {
    if constexpr (Count > 9) {
        // The last eight digits in 32 bits, the others before them.
        const uint64_t high = n / 100000000;
        WriteDigits<Count - 8>(out, high);
        WriteDigits<8>(out + Count - 8, n - high * 100000000);
    } else if constexpr (Count >= 2) {
        const auto small = static_cast<uint32_t>(n);
        WriteDigits<Count - 2>(out, small / 100);
        WritePair(out + Count - 2, small % 100);
    } else if constexpr (Count == 1) {
        *out = static_cast<char>('0' + n);
    }
}

// Numbers below 10^8, the usual whole parts and line numbers, without a division loop.
[[gnu::always_inline]] inline char* WriteSmallDecimal(char* out, uint32_t n) {
    if (n < 100) {
        if (n < 10) {
            *out = static_cast<char>('0' + n);
            return out + 1;
        }
        WritePair(out, n);
        return out + 2;
    }
    if (n < 10000) {
        if (n < 1000) {
            WriteDigits<3>(out, n);
            return out + 3;
        }
        WriteDigits<4>(out, n);
        return out + 4;
    }
    if (n < 1000000) {
        if (n < 100000) {
            WriteDigits<5>(out, n);
            return out + 5;
        }
        WriteDigits<6>(out, n);
        return out + 6;
    }
    if (n < 10000000) {
        WriteDigits<7>(out, n);
        return out + 7;
    }
    WriteDigits<8>(out, n);
    return out + 8;
}

}  // namespace fixed_point_detail

// WriteDecimal for loops: numbers below 10^8 without a call.
[[gnu::always_inline]] inline char* WriteDecimalInline(char* out, uint64_t n) {
    if (n < 100000000)
        return fixed_point_detail::WriteSmallDecimal(out, static_cast<uint32_t>(n));
    return WriteDecimal(out, n);
}

// The quick route with the number of decimals fixed at compile time, for loops that write
// many values with the same decimals: the divisions by powers of ten become multiplications.
//
// |value| * 10^decimals in one multiplication, rounded as an integer. It is taken only when
// that product's rounding error cannot reach a halfway point, so its result is the exact one.
template <int Decimals>
[[gnu::always_inline]] inline char* WriteFixedPointQuickly(char* out, double value,
                                                           char decimalPoint) {
    static_assert(Decimals >= 0 && Decimals <= kQuickDecimals);
    constexpr uint64_t kUnit = fixed_point_detail::kPowersOfTen[Decimals];
    const double scaled = std::fabs(value) * static_cast<double>(kUnit);
    // Also false for infinities and NaN.
    if (!(scaled < 9.0e15))
        return nullptr;
    // Below 2^53 the conversion truncates exactly, and the difference is exact as well.
    const auto whole = static_cast<int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    // The product is off by at most half a unit in its last place, which is less than this.
    const double error = scaled * 2.3e-16;
    if (std::fabs(fraction - 0.5) <= error)
        return nullptr;
    const auto n = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char* p = out;
    if (value < 0 && n != 0)
        *p++ = '-';
    if constexpr (Decimals == 0) {
        return WriteDecimalInline(p, n);
    } else {
        const uint64_t integerPart = n / kUnit;
        p = WriteDecimalInline(p, integerPart);
        *p++ = decimalPoint;
        fixed_point_detail::WriteDigits<Decimals>(p, n - integerPart * kUnit);
        return p + Decimals;
    }
}

}  // namespace scopra::plugin
