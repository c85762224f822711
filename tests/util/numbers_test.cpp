/*
 * Checks the lenient and the strict number parsers, and the text helpers for padded integers, hex
 * codes, durations and rounding to a step that depends on a magnitude.
 */
#include "util/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace scopra {
namespace {

TEST(PaddedIntText, PadsButNeverCuts) {
    EXPECT_EQ(PaddedIntText(7, 2, true), "07");
    EXPECT_EQ(PaddedIntText(123, 2, true), "123");
    EXPECT_EQ(PaddedIntText(-5, 3, true), "-005");
    EXPECT_EQ(PaddedIntText(5, 3, false), "  5");
}

TEST(ParseInt, LenientCases) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading spaces and a sign are skipped, $, x or 0X start hex, and parsing stops at the first
    // character that does not fit; hex wraps to 32 bits, $FFFFFFFF to -1 and $123456789 to its low
    // eight digits, while decimal overflow clamps.
    const Case cases[] = {
        {"", 0},
        {"12abc", 12},
        {"$1F", 31},
        {"  -42", -42},
        {"+7", 7},
        {"x10", 16},
        {"0X1f", 31},
        {"abc", 0},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"$123456789", 0x23456789},
        {"1 2", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(ParseHex, PutsDollarInFront) {
    EXPECT_EQ(ParseHex("7FF"), 0x7FF);
    EXPECT_EQ(ParseHex("$10"), 16);
    EXPECT_EQ(ParseHex("ffff"), 0xFFFF);
    EXPECT_EQ(ParseHex("12G4"), 0x12);
    // A space after the added $ is not taken as hex, so " 12" gives 0.
    EXPECT_EQ(ParseHex(" 12"), 0);
    EXPECT_EQ(ParseHex(""), 0);
}

TEST(ParseFloat, PointCommaExponentAndThousands) {
    struct Case {
        const char* text;
        double value;
    };
    // Comma or point is the decimal mark; a point before a later comma groups thousands, and E or
    // ^ starts an exponent, so 3^2 is 300.
    const Case cases[] = {
        {"1,5", 1.5},         {"1.5", 1.5}, {"1.234,5", 1234.5}, {"2E3", 2000},
        {"-0,25e-1", -0.025}, {"", 0},      {"1,5E3", 1500},     {"3^2", 300},
        {"abc", 0},           {"-", 0},     {"17", 17},          {"1e", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseFloat(c.text), c.value) << c.text;
}

TEST(ParseFloat, ExtremesStayFiniteNumbers) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const std::string manyDigits(400, '9');
    struct Case {
        std::string text;
        double value;
    };
    // Overflow clamps to the largest finite double and underflow goes to 0; mantissa and exponent
    // are combined so that 1e-6 times 1e306 gives 1e300 without overflowing first.
    const Case cases[] = {
        {"0E999999999", 0},  // zero times a huge power is still zero, not NaN
        {"1E400", kMax},
        {"-1E400", -kMax},
        {"1E-400", 0},
        {"1E-300E", 1e-300},
        {"0,000001E306", 1e300},
        {"0," + std::string(299, '0') + "1E600", 1e300},  // no detour through infinity
        {manyDigits, kMax},
        {"-" + manyDigits, -kMax},
        {"0." + manyDigits, 1},
        {"1-2", 1},  // a "-" inside the mantissa ends the number
    };
    for (const Case& c : cases) {
        double value = ParseFloat(c.text);
        EXPECT_TRUE(std::isfinite(value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(ParseIniInt, WholeValueMustBeANumber) {
    EXPECT_EQ(ParseIniInt("12"), 12);
    EXPECT_EQ(ParseIniInt("  -3"), -3);
    EXPECT_EQ(ParseIniInt("$ff"), 255);
    // Hex may fill all 32 bits and wraps to -1, but 2147483648 in decimal and nine hex digits are
    // refused rather than clamped or cut.
    EXPECT_EQ(ParseIniInt("0xFFFFFFFF"), -1);
    EXPECT_EQ(ParseIniInt("-2147483648"), INT32_MIN);
    EXPECT_FALSE(ParseIniInt("2147483648"));
    EXPECT_FALSE(ParseIniInt("12 "));
    EXPECT_FALSE(ParseIniInt(""));
    EXPECT_FALSE(ParseIniInt("1a"));
    EXPECT_FALSE(ParseIniInt("$123456789"));
    EXPECT_FALSE(ParseIniInt("$"));
}

TEST(HexCodeText, EightLowerCaseDigits) {
    EXPECT_EQ(HexCodeText(33554432), "0x02000000");
    EXPECT_EQ(HexCodeText(-1), "0xffffffff");
    EXPECT_EQ(HexCodeText(0), "0x00000000");
}

TEST(DurationText, HoursOnlyWhenPresent) {
    // 3725 seconds is 1 h 2 min 5 s; below an hour the minutes lead without padding.
    EXPECT_EQ(DurationText(3725), "1:02:05");
    EXPECT_EQ(DurationText(125), "2:05");
    EXPECT_EQ(DurationText(5), "0:05");
}

TEST(RoundToNiceStep, StepFromMagnitude) {
    // 101.3 / 2.5 = 40.52 rounds to 41, giving 102.5; a magnitude of 0 leaves the value as it is.
    EXPECT_DOUBLE_EQ(RoundToNiceStep(500, 101.3), 102.5);  // step 2.5
    EXPECT_DOUBLE_EQ(RoundToNiceStep(600, 104), 100);      // step 10
    EXPECT_DOUBLE_EQ(RoundToNiceStep(150, 7), 8);          // step 2, 3.5 -> 4 (even)
    EXPECT_DOUBLE_EQ(RoundToNiceStep(150, 5), 4);          // 2.5 -> 2 (even)
    EXPECT_DOUBLE_EQ(RoundToNiceStep(0, 3.3), 3.3);
}

}  // namespace
}  // namespace scopra
