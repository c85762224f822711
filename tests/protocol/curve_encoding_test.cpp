#include "protocol/curve_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scopra {
namespace {

std::vector<RawPoint> Decode(std::string_view row, int32_t encoding) {
    RawRow buffer;
    size_t count = DecodeRow(row, encoding, buffer);
    return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count)};
}

using Points = std::vector<RawPoint>;

TEST(CurveEncoding, DigitsAndSignExtension) {
    EXPECT_EQ(DecodeDigits(""), 0);
    EXPECT_EQ(DecodeDigits("B"), 1);
    EXPECT_EQ(DecodeDigits("AB"), 64);  // first digit least significant
    EXPECT_EQ(DecodeDigits("//P"), 65535);
    EXPECT_EQ(DecodeDigits("/////"), (1 << 30) - 1);
    // Characters outside the alphabet count as 0, also those between "+" and "z".
    EXPECT_EQ(DecodeDigits("!~\xff"), 0);
    EXPECT_EQ(DecodeDigits("B=B"), 1 + 4096);
    EXPECT_EQ(Base64DigitValue('+'), 62);
    EXPECT_EQ(Base64DigitValue('/'), 63);
    EXPECT_EQ(Base64DigitValue('a'), 26);
    EXPECT_EQ(Base64DigitValue('9'), 61);

    EXPECT_EQ(SignExtend(4095, 11), -1);
    EXPECT_EQ(SignExtend(2047, 11), 2047);
    EXPECT_EQ(SignExtend(65535, 15), -1);
    EXPECT_EQ(SignExtend(0x30000, 15), 0x30000);  // bits above 15 stay when bit 15 is clear
    EXPECT_EQ(SignExtend(5, 32), 5);
    EXPECT_EQ(SignExtend(5, -1), 5);
    EXPECT_EQ(SignExtend(INT32_MIN, 31), INT32_MIN);
}

TEST(CurveEncoding, HexTokens) {
    // Y: three digits are 12-bit, four digits keep their 16-bit meaning; X is 16-bit.
    EXPECT_EQ(Decode("0 800 0 7FF 0 FFF 0 1000", 1),
              (Points{{0, -2048}, {0, 2047}, {0, -1}, {0, 4096}}));
    EXPECT_EQ(Decode("8000 0800 FFFF F800 7fff $fff", 1),
              (Points{{-32768, 2048}, {-1, -2048}, {32767, -1}}));
    // Only the low 16 bits count; malformed tokens give their valid leading digits.
    EXPECT_EQ(Decode("12345 1FFFFF 1G 2_3", 1), (Points{{0x2345, -1}, {1, 2}}));
    EXPECT_EQ(Decode("  1 2 \t 3 4  ", 1), (Points{{1, 2}, {3, 4}}));
    // An X without a Y is not counted; a lone "_" is an empty token and ends the row.
    EXPECT_EQ(Decode("1 2 3", 1), (Points{{1, 2}}));
    EXPECT_EQ(Decode("1 2 _ 5 6 7", 1), (Points{{1, 2}}));
    EXPECT_EQ(Decode("", 1), Points{});
}

TEST(CurveEncoding, PlainHexRowsReadAsTheTokenReaderReadsThem) {
    // Rows of digits and blanks take a shortcut; every row must read as the token reader
    // reads it, whichever way it goes.
    std::string longRow;
    for (int i = 0; i < 30; ++i)
        longRow += "7ff 800 ";
    for (std::string_view row : std::initializer_list<std::string_view>{
             "0 800 0 7FF", "  1   2  3 ", "1 2 3 4 ", "123456789 fffff", "0800 F800 FFF 7ff",
             "a b\tc d", "1 2 $3 4", "1_2 3 4", "1 2 x 4", "\x01 5 6", "5 6 \x01", "", "   ",
             std::string_view(longRow), "1 2\r3 4", "g 1"}) {
        RawRow fast;
        RawRow reference;
        size_t count = DecodeRow(row, 1, fast);
        ASSERT_EQ(count, detail::DecodeHexRowByTokens(row, reference)) << row;
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(fast[i], reference[i]) << row << " point " << i;
    }
}

TEST(CurveEncoding, RowsKeepTwentyPointsInEveryEncoding) {
    std::string hex;
    for (int i = 0; i < 25; ++i)
        hex += std::to_string(i) + " 1 ";
    Points twenty = Decode(hex, 1);
    ASSERT_EQ(twenty.size(), 20u);
    EXPECT_EQ(twenty.back(), (RawPoint{0x19, 1}));  // "19" is hexadecimal

    std::string groups(25 * 6, 'B');
    for (int encoding : {2, 3, 4})
        EXPECT_EQ(Decode(groups, encoding).size(), 20u) << encoding;
}

TEST(CurveEncoding, DigitGroups) {
    EXPECT_EQ(Decode("AAAA//8P", 2), (Points{{0, 0}, {-1, 1020}}));
    EXPECT_EQ(Decode("AAAAA", 3), (Points{{0, 0}}));
    EXPECT_EQ(Decode("AAAAAB", 3), (Points{{0, 0}, {1, 0}}));
    EXPECT_EQ(Decode("//PAAw", 4), (Points{{-1, 0x30000}}));
    EXPECT_EQ(Decode("//P//", 4), (Points{{-1, -1}}));  // a cut group is read by its length
    // A cut-short last point whose X group has three digits: X is a 16-bit value, so bit 11
    // set with bit 15 clear stays positive; the shorter Y group is 12-bit.
    EXPECT_EQ(Decode("AgAAA", 4), (Points{{2048, 0}}));
    EXPECT_EQ(Decode("AgA", 4), (Points{{2048, 0}}));
    EXPECT_EQ(Decode("AAAAAAgA", 3), (Points{{0, 0}, {2048, 0}}));
    EXPECT_EQ(Decode("AAAAAAgAg", 3), (Points{{0, 0}, {2048, 32}}));
    EXPECT_EQ(Decode("!!AA", 2), (Points{{0, 0}}));
    EXPECT_EQ(Decode("", 3), Points{});
    // Any other encoding reads hexadecimal tokens.
    EXPECT_EQ(Decode("10 20", 5), (Points{{16, 32}}));
    EXPECT_EQ(Decode("10 20", 0), (Points{{16, 32}}));
    EXPECT_EQ(Decode("10 20", -7), (Points{{16, 32}}));
}

TEST(CurveEncoding, Scaling) {
    EXPECT_DOUBLE_EQ(ScaleRaw(100, 5, 0.5, 2), 50.5);
    EXPECT_DOUBLE_EQ(ScaleRaw(INT32_MIN, 0, 1, 0), -2147483648.0);
}

TEST(CurveEncoding, CurveParameters) {
    CurveParameters seven = ParseCurveParameters("1 2 3 4 5 6 100");
    EXPECT_EQ(seven.offsetX, 1);
    EXPECT_EQ(seven.offsetY, 2);
    EXPECT_EQ(seven.factorX, 3);
    EXPECT_EQ(seven.factorY, 4);
    EXPECT_EQ(seven.subtrahendX, 5);
    EXPECT_EQ(seven.subtrahendY, 6);
    EXPECT_EQ(seven.storedCount, 100);
    EXPECT_EQ(seven.requestedCount, 8000);
    EXPECT_EQ(seven.encoding, 1);

    CurveParameters full = ParseCurveParameters("0 0 1,5 1 0 0 10 x 0 4000 3");
    EXPECT_EQ(full.factorX, 1.5);
    EXPECT_EQ(full.requestedCount, 4000);
    EXPECT_EQ(full.encoding, 3);

    // An empty presence token hides the rest; a missing token keeps its default.
    EXPECT_EQ(ParseCurveParameters("0 0 1 1 0 0 10 _ 0 4000 3").encoding, 1);
    EXPECT_EQ(ParseCurveParameters("0 0 1 1 0 0 10 _ 0 4000 3").requestedCount, 8000);
    EXPECT_EQ(ParseCurveParameters("0 0 1 1 0 0 10 x 0").requestedCount, 8000);
    EXPECT_EQ(ParseCurveParameters("0 0 1 1 0 0 10 x 0 4000 5").encoding, 1);
    EXPECT_EQ(ParseCurveParameters("").storedCount, 0);
}

std::vector<CurvePoint> Curve(const std::string& chart) {
    ProtocolIni ini = ProtocolIni::FromBytes("[CHART]\n" + chart);
    return AssembleCurve(ini, ParseCurveParameters(ini.ReadView("CHART", "Param", "")));
}

TEST(CurveEncoding, Assembly) {
    // Scaled with (r + a) * b - c per axis.
    std::vector<CurvePoint> scaled = Curve("Param=1 2 0.5 2 1 3 10\nRow1=3 4 FFFF 0\n");
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_DOUBLE_EQ(scaled[0].x, 1.0);
    EXPECT_DOUBLE_EQ(scaled[0].y, 9.0);
    EXPECT_DOUBLE_EQ(scaled[1].x, -1.0);
    EXPECT_DOUBLE_EQ(scaled[1].y, 1.0);

    const std::string twelve = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    EXPECT_EQ(
        Curve("Param=0 0 1 1 0 0 5 x 0 0 2\nRow1=" + twelve + "\nRow2=" + twelve + "\n").size(),
        5u);
    // A missing row ends the curve even when later rows exist; so does a row without points.
    EXPECT_EQ(Curve("Param=0 0 1 1 0 0 99\nRow1=1 1\nRow2=2 2\nRow4=4 4\n").size(), 2u);
    EXPECT_EQ(Curve("Param=0 0 1 1 0 0 99\nRow1=1 1\nRow2=9\nRow3=3 3\n").size(), 1u);
    // The first line of a key counts; row keys ignore letter case.
    EXPECT_EQ(Curve("Param=0 0 1 1 0 0 99\nrow1=1 1 2 2\nRow1=1 1\n").size(), 2u);
    // A row key with a leading zero is no row: the curve ends after Row1.
    EXPECT_EQ(Curve("Param=0 0 1 1 0 0 99\nRow1=1 1\nRow02=2 2\n").size(), 1u);
    // "Row01" is another key than "Row1"; rows may stand in any order.
    EXPECT_EQ(Curve("Param=0 0 1 1 0 0 99\nRow2=2 2\nRow01=5 5\nRow1=1 1\nX=1\n").size(), 2u);
    // No Param: nothing is taken.
    EXPECT_TRUE(Curve("Row1=1 1\n").empty());
    EXPECT_TRUE(Curve("Param=0 0 1 1 0 0 -3\nRow1=1 1\n").empty());
}

}  // namespace
}  // namespace scopra
