// Protocols from the field may be damaged in any way; the reader must give the documented
// defaults and stay within bounds (the sanitizer build runs these too).
#include "protocol/load_protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace scopra {
namespace {

MeasurementProtocol FromText(std::string text) {
    return LoadProtocolFromBytes(std::move(text), "bad.txt");
}

TEST(BadInput, EmptyAndGarbage) {
    MeasurementProtocol empty = FromText("");
    EXPECT_EQ(empty.basics.result, -1);
    EXPECT_EQ(empty.checksumState, ChecksumState::Missing);

    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string garbage(4096 + round * 997, '\0');
        for (char& c : garbage)
            c = static_cast<char>(random());
        // Sprinkle structure into it so that the section and row code paths run.
        std::string text = "[BASIC]\nPlugins=10\n[CHART]\nParam=0 0 1 1 0 0 100000 x 0 0 " +
                           std::to_string(round % 5) + "\nRow1=" + garbage + "\n[WINDOW]\n" +
                           garbage;
        MeasurementProtocol p = FromText(text);
        EXPECT_LE(p.curve.size(), 20u);
        EXPECT_LE(p.plugins.size(), 10u);
    }
}

TEST(BadInput, HugeLinesAndRows) {
    const std::string remark(3 << 20, 'r');
    std::string hexRow;
    for (int i = 0; i < 200000; ++i)
        hexRow += "1 2 ";
    MeasurementProtocol p = FromText("[BASIC]\nRemark=" + remark +
                                     "\n[CHART]\nParam=0 0 1 1 0 0 99999999999\nRow1=" + hexRow +
                                     "\nRow2=" + std::string(2 << 20, 'B') + "\n");
    EXPECT_EQ(p.basics.remark.size(), remark.size());
    // The stored count saturates at the 32-bit limit; a row still gives 20 points at most.
    EXPECT_EQ(p.curveParameters.storedCount, INT32_MAX);
    // Row2 is read as hexadecimal tokens: one X without a Y, so the curve ends there.
    EXPECT_EQ(p.curve.size(), 20u);
}

TEST(BadInput, TenThousandSectionsAndRows) {
    std::string text;
    for (int n = 0; n < 10000; ++n)
        text += "[S" + std::to_string(n) + "]\nKey=1\n";
    text += "[BASIC]\nTime=77\n[CHART]\nParam=0 0 1 1 0 0 1000000 x 0 0 4\n";
    for (int n = 1; n <= 10000; ++n)
        text += "Row" + std::to_string(n) + "=AAAAAA\n";
    text += "[BASIC]\nTime=99\n";
    MeasurementProtocol p = FromText(text);
    EXPECT_EQ(p.basics.time, 77);
    EXPECT_EQ(p.curve.size(), 10000u);
}

TEST(BadInput, CurveStorageFollowsTheFileNotItsClaims) {
    // Fifty thousand rows that yield nothing, under the largest stored count: the curve's
    // storage is bounded by what the rows could hold, not by the count.
    std::string text = "[CHART]\nParam=0 0 1 1 0 0 2147483647\n";
    for (int n = 1; n <= 50000; ++n)
        text += "Row" + std::to_string(n) + "=5\n";
    MeasurementProtocol p = FromText(text);
    EXPECT_TRUE(p.curve.empty());
    EXPECT_LE(p.curve.capacity(), 50000u);
}

TEST(BadInput, NumbersBeyondRange) {
    MeasurementProtocol p = FromText(
        "[BASIC]\nResult=4294967296\nPlugins=99999999999\nZoom=1E400 -1E400 1E-99999999999 "
        "123456789012345678901234567890\n[PLUGIN1]\nResult=0 A\n[WINDOW]\n"
        "Result1=99999999999 -99999999999 1\n");
    EXPECT_EQ(p.basics.result, -1);
    EXPECT_EQ(p.basics.pluginCount, 0);
    EXPECT_TRUE(p.plugins.empty());
    EXPECT_GE(p.basics.zoom[0], 1e300);  // huge, whether kept finite or not
    EXPECT_EQ(p.basics.zoom[2], 0);
    EXPECT_DOUBLE_EQ(p.basics.zoom[3], 1.2345678901234568e29);
    EXPECT_EQ(p.windowResults[0].style, INT32_MAX);
    EXPECT_EQ(p.windowResults[0].result, INT32_MIN);
}

TEST(BadInput, NonAlphabetDigitsCountAsZero) {
    MeasurementProtocol p =
        FromText("[CHART]\nParam=0 0 1 1 0 0 10 x 0 0 2\nRow1=\x80\xff!~B \t\n");
    ASSERT_EQ(p.curve.size(), 2u);
    EXPECT_EQ(p.curve[0].x, 0);
    EXPECT_EQ(p.curve[0].y, 0);
    EXPECT_EQ(p.curve[1].x, 1);  // "B" and a blank: 1 + 64 * 0
    EXPECT_EQ(p.curve[1].y, 0);  // tab: 0
}

}  // namespace
}  // namespace scopra
