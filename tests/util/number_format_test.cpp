/*
 * Checks how measured values are formatted, with a decimal separator, fixed or automatic decimals
 * and a unit, and how such text is parsed back.
 */
#include "util/number_format.h"

#include <gtest/gtest.h>

namespace scopra {
namespace {

class NumberFormatTest : public ::testing::Test {
  protected:
    // Comma separator, 2 decimals, and -1 as the third value, which the first FormatByAxis check
    // shows turns automatic decimals off.
    NumberFormat comma_{',', 2, -1};
};

TEST_F(NumberFormatTest, FormatValueExamples) {
    EXPECT_EQ(FormatValue(comma_, 2, "", 3.14159), "3,14");
    // Negative decimals mean at most that many, with trailing zeros dropped: 1.2 gives 1,2 and 5.0
    // gives 5.
    EXPECT_EQ(FormatValue(comma_, -3, "mm", 1.2), "1,2 mm");
    EXPECT_EQ(FormatValue(comma_, -3, "", 5.0), "5");
    EXPECT_EQ(FormatValue(comma_, 0, "N", 17.2), "17 N");
    EXPECT_EQ(FormatValue(comma_, -6, "", 0.1), "0,1");
    EXPECT_EQ(FormatValue(comma_, 6, "", 0.1), "0,100000");
    EXPECT_EQ(FormatValue(comma_, -2, "", 100.0), "100");   // zeros before the point stay
    EXPECT_EQ(FormatValue(comma_, 2, "", -0.001), "0,00");  // rounds to zero: no sign
    EXPECT_EQ(FormatValue(comma_, -3, "mm", -0.0001), "0 mm");
    EXPECT_EQ(FormatValue(comma_, 0, "", -0.4), "0");
    EXPECT_EQ(FormatValue(comma_, 2, "", -0.005001), "-0,01");
    EXPECT_EQ(FormatValue(NumberFormat{'.', 2, -1}, 3, "", 2.5), "2.500");
}

TEST_F(NumberFormatTest, AutoDecimalsExamples) {
    // With 6 digits in all, a range up to 200 needs 3 for the whole part and leaves 3 decimals;
    // 0.5 leaves 5, 5000000 leaves none, and equal ends give -1.
    EXPECT_EQ(AutoDecimals(6, 200, 0), 3);
    EXPECT_EQ(AutoDecimals(6, 0.5, 0), 5);
    EXPECT_EQ(AutoDecimals(6, 0.05, 0), 6);
    EXPECT_EQ(AutoDecimals(6, 20000, 0), 1);
    EXPECT_EQ(AutoDecimals(6, 5000000, 0), 0);
    EXPECT_EQ(AutoDecimals(-1, 200, 0), -1);
    EXPECT_EQ(AutoDecimals(6, 3, 3), -1);
}

TEST_F(NumberFormatTest, FormatByAxisPicksDecimalsByClass) {
    EXPECT_EQ(FormatByAxis(comma_.ForRange(0, 200, 0, 0.5), "", AxisClass::X, 1.23456),
              "1,23");  // auto off: fixed
    const NumberFormat automatic = NumberFormat{',', 2, 6}.ForRange(0, 200, 0, 0.5);
    // ForRange takes the X range from its first pair and the Y range from its second: 0 to 200
    // gives 3 decimals, 0 to 0.5 gives 5, and General keeps the fixed 2.
    EXPECT_EQ(FormatByAxis(automatic, "mm", AxisClass::X, 1.23456), "1,235 mm");
    EXPECT_EQ(FormatByAxis(automatic, "", AxisClass::Y, 0.123456), "0,12346");
    EXPECT_EQ(FormatByAxis(automatic, "", AxisClass::General, 1.23456), "1,23");
}

TEST_F(NumberFormatTest, ParseDisplayedValueReadsFormattedText) {
    EXPECT_DOUBLE_EQ(ParseDisplayedValue(comma_, "1,25 mm"), 1.25);
    EXPECT_DOUBLE_EQ(ParseDisplayedValue(comma_, "-3 N"), -3);
    EXPECT_DOUBLE_EQ(ParseDisplayedValue(comma_, "kN"), 0);
}

}  // namespace
}  // namespace scopra
