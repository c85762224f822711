#include "util/number_format.h"

#include <gtest/gtest.h>

namespace scopra {
namespace {

class NumberFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetNumberFormat(',', 2, -1);
        ResetAutoDecimals();
    }
};

TEST_F(NumberFormatTest, FormatValueExamples) {
    EXPECT_EQ(FormatValue(2, "", 3.14159), "3,14");
    EXPECT_EQ(FormatValue(-3, "mm", 1.2), "1,2 mm");
    EXPECT_EQ(FormatValue(-3, "", 5.0), "5");
    EXPECT_EQ(FormatValue(0, "N", 17.2), "17 N");
    EXPECT_EQ(FormatValue(-6, "", 0.1), "0,1");
    EXPECT_EQ(FormatValue(6, "", 0.1), "0,100000");
    EXPECT_EQ(FormatValue(-2, "", 100.0), "100");   // zeros before the point stay
    EXPECT_EQ(FormatValue(2, "", -0.001), "0,00");  // rounds to zero: no sign
    EXPECT_EQ(FormatValue(-3, "mm", -0.0001), "0 mm");
    EXPECT_EQ(FormatValue(0, "", -0.4), "0");
    EXPECT_EQ(FormatValue(2, "", -0.005001), "-0,01");
    SetNumberFormat('.', 2, -1);
    EXPECT_EQ(FormatValue(3, "", 2.5), "2.500");
}

TEST_F(NumberFormatTest, AutoDecimalsExamples) {
    EXPECT_EQ(AutoDecimals(6, 200, 0), 3);
    EXPECT_EQ(AutoDecimals(6, 0.5, 0), 5);
    EXPECT_EQ(AutoDecimals(6, 0.05, 0), 6);
    EXPECT_EQ(AutoDecimals(6, 20000, 0), 1);
    EXPECT_EQ(AutoDecimals(6, 5000000, 0), 0);
    EXPECT_EQ(AutoDecimals(-1, 200, 0), -1);
    EXPECT_EQ(AutoDecimals(6, 3, 3), -1);
}

TEST_F(NumberFormatTest, FormatByAxisPicksDecimalsByClass) {
    EXPECT_EQ(FormatByAxis("", AxisClass::X, 1.23456), "1,23");  // auto off: fixed
    SetNumberFormat(',', 2, 6);
    SetAutoDecimals(0, 200, 0, 0.5);
    EXPECT_EQ(FormatByAxis("mm", AxisClass::X, 1.23456), "1,235 mm");
    EXPECT_EQ(FormatByAxis("", AxisClass::Y, 0.123456), "0,12346");
    EXPECT_EQ(FormatByAxis("", AxisClass::General, 1.23456), "1,23");
}

TEST_F(NumberFormatTest, ParseDisplayedValueReadsFormattedText) {
    EXPECT_DOUBLE_EQ(ParseDisplayedValue("1,25 mm"), 1.25);
    EXPECT_DOUBLE_EQ(ParseDisplayedValue("-3 N"), -3);
    EXPECT_DOUBLE_EQ(ParseDisplayedValue("kN"), 0);
}

}  // namespace
}  // namespace scopra
