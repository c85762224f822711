/*
 * Checks how an INI-style measurement protocol is turned into a MeasurementProtocol: the BASIC
 * fields, window results and definitions, NUMERIC pairs, switch results, the CHART curve, plugin
 * sections and a checksum state. Fixture files come from the SCOPRA_TEST_DATA folder. FromText
 * parses inline text, so each key and number rule can be tried in isolation. A missing key or a
 * malformed value leaves the viewer default in place instead of failing the load. The error text
 * is written only when the file cannot be read.
 */
#include "protocol/load_protocol.h"

#include <gtest/gtest.h>

#include <string>

#include "util/number_format.h"

namespace scopra {
namespace {

const std::string kFixtures = std::string(SCOPRA_TEST_DATA) + "/protocol/";

// Parses text held in memory under a made-up file name, so each case states its input inline.
MeasurementProtocol FromText(const std::string& text) {
    return LoadProtocolFromBytes(text, "mem.txt");
}

// Plug-in numbers are kept as read and shown in the general precision of a format.
class LoadProtocolTest : public ::testing::Test {
  protected:
    // Point separator and six decimals: the value 10.0 below is shown as 10.000000.
    const NumberFormat format_{'.', 6, -1};
};

TEST_F(LoadProtocolTest, FullFixture) {
    // Preset, so the check below can see that a successful load leaves the error text untouched.
    std::string error = "untouched";
    MeasurementProtocol p = LoadProtocol(kFixtures + "full.txt", &error);
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(p.path, kFixtures + "full.txt");

    const ProtocolBasics& b = p.basics;
    EXPECT_EQ(b.result, 2);
    EXPECT_TRUE(b.resultPresent);
    EXPECT_EQ(b.errorCode, 0x02000006);
    EXPECT_TRUE(b.errorCodePresent);
    EXPECT_EQ(b.time, 1388534400);
    EXPECT_EQ(b.component, "Welle_42");  // texts stand as written
    // The byte is kept as read, with no change of character set.
    EXPECT_EQ(b.remark,
              "Pr\xfc"
              "fteil");
    EXPECT_EQ(b.program, "17");
    EXPECT_EQ(b.creator, "V2.3");
    EXPECT_EQ(b.family, 6274);
    EXPECT_EQ(b.version, 16);
    EXPECT_EQ(b.presmonResult, 2);  // no Presmon key: the value of Result
    EXPECT_EQ(b.pluginCount, 2);
    // Zoom and Curve are split at blanks into fixed-size arrays of numbers.
    EXPECT_EQ(b.zoom, (std::array<double, 4>{0, 20, -10, 1500}));
    EXPECT_EQ(b.curveResults, (std::array<double, 8>{12.5, 800, 12.5, 800, 0, -5, 10, 950}));
    EXPECT_EQ(b.unitX, "mm");  // BASIC before CHART
    EXPECT_EQ(b.unitY, "N");   // CHART when BASIC has none

    ASSERT_TRUE(p.hasWindows);
    const WindowResult& hysteresis = p.windowResults[0];
    EXPECT_EQ(hysteresis.style, 2);
    EXPECT_EQ(hysteresis.result, 1);
    EXPECT_EQ(hysteresis.values,
              (std::array<double, 9>{10.5, 120, 12.5, 80, 10.5, 80, 12.5, 120, 40}));
    EXPECT_EQ(p.windowResults[1].style, 0);  // "0" alone: off, no result, nine zeros
    EXPECT_EQ(p.windowResults[1].result, -1);
    EXPECT_EQ(p.windowResults[1].values, (std::array<double, 9>{}));
    EXPECT_EQ(p.windowResults[2].result, -1);  // missing line
    // Definitions are indexed from 0, so index 1 is the second window.
    const WindowDefinition& w2 = p.windowDefinitions[1];
    EXPECT_EQ(w2.style, 10);
    EXPECT_EQ(w2.xMin, 1);
    EXPECT_EQ(w2.yMax, 4);
    EXPECT_EQ(w2.entry, 1);
    EXPECT_EQ(w2.exit, 0);
    EXPECT_EQ(w2.direction, 1);

    ASSERT_TRUE(p.hasNumeric);
    ASSERT_EQ(p.numeric.size(), 4u);
    EXPECT_EQ(p.numeric[0].code, 1);
    EXPECT_EQ(p.numeric[0].value, 55.2);
    EXPECT_EQ(p.numeric[1].code, 7);
    EXPECT_EQ(p.numeric[1].value, 3.75);
    EXPECT_EQ(p.numeric[2].code, 145);
    EXPECT_EQ(p.numeric[2].value, 12.5);
    EXPECT_EQ(p.numeric[3].code, 96);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, unlike the exact comparisons above.
    EXPECT_DOUBLE_EQ(p.numeric[3].value, -0.3);

    ASSERT_TRUE(p.hasSwitch);
    EXPECT_EQ(p.switchResults[1], 1);
    EXPECT_EQ(p.switchResults[2], 2);
    EXPECT_EQ(p.switchResults[14], 1);
    EXPECT_EQ(p.switchResults2, (std::array<int32_t, 3>{1, 0, 0}));
    EXPECT_EQ(p.switchPoints[1].kind, 2);
    EXPECT_EQ(p.switchPoints[1].x, 3.5);
    EXPECT_EQ(p.switchPoints[1].y, -40);
    EXPECT_EQ(p.switchPoints[2].kind, 0);

    ASSERT_TRUE(p.hasChart);
    // The curve holds only storedCount points, not requestedCount.
    EXPECT_EQ(p.curveParameters.storedCount, 4);
    EXPECT_EQ(p.curveParameters.requestedCount, 6000);
    EXPECT_EQ(p.curveParameters.encoding, 2);
    ASSERT_EQ(p.curve.size(), 4u);  // five decoded, four stored
    EXPECT_DOUBLE_EQ(p.curve[1].x, -0.01);
    EXPECT_DOUBLE_EQ(p.curve[1].y, 510);
    EXPECT_DOUBLE_EQ(p.curve[2].x, 0.01);
    EXPECT_DOUBLE_EQ(p.curve[2].y, 32);

    ASSERT_EQ(p.plugins.size(), 2u);
    const PluginResult& integral = p.plugins[0];
    EXPECT_EQ(integral.section, 1);
    EXPECT_EQ(integral.result, 1);
    EXPECT_EQ(integral.name, "Integral");  // the origin token is ignored
    ASSERT_TRUE(integral.values[0]);
    EXPECT_EQ(integral.values[0]->number, 10.0);
    // PluginValueWithoutUnit formats the number that was kept with format_, and PluginValueText
    // appends a blank and the unit.
    EXPECT_EQ(PluginValueWithoutUnit(*integral.values[0], format_), "10.000000");
    EXPECT_EQ(integral.values[0]->unit, "N\xb7mm");
    EXPECT_EQ(integral.values[0]->name, "Lower limit");
    EXPECT_EQ(PluginValueText(*integral.values[0], format_), "10.000000 N\xb7mm");
    EXPECT_EQ(integral.values[1]->value, "42");
    EXPECT_EQ(integral.values[1]->unit, "");
    // With an empty unit, the text has no trailing blank.
    EXPECT_EQ(PluginValueText(*integral.values[1], format_), "42");
    EXPECT_EQ(integral.values[2]->value, "long text");
    // Type 0: the writer's "0" in the value place is not taken for the unit.
    EXPECT_EQ(integral.values[3]->type, 0);
    EXPECT_EQ(integral.values[3]->value, "");
    EXPECT_EQ(integral.values[3]->unit, "");
    EXPECT_EQ(integral.values[3]->name, "Nothing");
    // values holds optional slots, and a slot without a value line stays empty.
    EXPECT_FALSE(integral.values[4]);
    EXPECT_EQ(p.plugins[1].name, "Second");

    EXPECT_EQ(p.checksumState, ChecksumState::Equal);
    EXPECT_EQ(LoadProtocol(kFixtures + "changed.txt").checksumState, ChecksumState::Changed);
    EXPECT_EQ(LoadProtocol(kFixtures + "no_security.txt").checksumState, ChecksumState::Missing);
}

TEST_F(LoadProtocolTest, MissingFileGivesTheViewerDefaults) {
    std::string error;
    // A missing file gives a protocol filled with defaults and a non-empty error text.
    MeasurementProtocol p = LoadProtocol(kFixtures + "does-not-exist.txt", &error);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(p.basics.result, -1);
    EXPECT_FALSE(p.basics.resultPresent);
    EXPECT_FALSE(p.basics.errorCodePresent);
    EXPECT_EQ(p.basics.creator, "---");
    EXPECT_EQ(p.basics.program, "");
    EXPECT_EQ(p.basics.version, -1);
    EXPECT_EQ(p.basics.generation, -1);
    EXPECT_EQ(p.basics.presmonResult, -1);
    EXPECT_FALSE(p.hasWindows || p.hasNumeric || p.hasSwitch || p.hasChart);
    EXPECT_EQ(p.windowResults[9].result, -1);
    // The curve parameters keep 8000 and encoding 1 even without a CHART section.
    EXPECT_EQ(p.curveParameters.requestedCount, 8000);
    EXPECT_EQ(p.curveParameters.encoding, 1);
    EXPECT_TRUE(p.curve.empty());
    EXPECT_TRUE(p.plugins.empty());
    EXPECT_EQ(p.checksumState, ChecksumState::Missing);
}

TEST_F(LoadProtocolTest, KeyRules) {
    // Names are compared without case but not trimmed; the first section and line win.
    EXPECT_EQ(FromText("[basic]\nresult=0\n").basics.result, 0);
    // The blank before the equals sign belongs to the key name, so the key Result is not found.
    EXPECT_EQ(FromText("[BASIC]\nResult = 0\n").basics.result, -1);
    // The first Result line of the first BASIC section wins, and the later BASIC section is
    // ignored.
    EXPECT_EQ(FromText("[BASIC]\nResult=1\nResult=0\n[BASIC]\nResult=0\n").basics.result, 1);
    // Strict integers: trailing characters or more than 32 bits give the default.
    for (const char* value : {"1 ", "1x", "", "99999999999", "$123456789"}) {
        // "1 " fails because of its trailing blank, 99999999999 overflows 32 bits, and $123456789
        // has nine hex digits, which is also more than 32 bits.
        ProtocolBasics b = FromText(std::string("[BASIC]\nResult=") + value +
                                    "\nErrorcode=" + value + "\nTime=" + value + "\n")
                               .basics;
        EXPECT_EQ(b.result, -1) << value;
        EXPECT_FALSE(b.resultPresent) << value;
        EXPECT_FALSE(b.errorCodePresent) << value;
        EXPECT_EQ(b.time, 0) << value;
    }
    // $FFFFFFFF fills all 32 bits and reads as -1. Presmon, when present, sets presmonResult
    // itself instead of copying Result.
    ProtocolBasics hex = FromText("[BASIC]\nResult=0x3\nErrorcode=$FFFFFFFF\nPresmon=0\n").basics;
    EXPECT_EQ(hex.result, 3);
    EXPECT_EQ(hex.errorCode, -1);
    EXPECT_EQ(hex.presmonResult, 0);
    // A header without lines is a missing section.
    EXPECT_FALSE(FromText("[WINDOW]\n[NUMERIC]\n; c\n\n[BASIC]\nA=1\n").hasWindows);
    // UnitX comes from CHART when BASIC has none.
    EXPECT_EQ(FromText("[BASIC]\nTime=5\n[CHART]\nUnitX=kN\n").basics.unitX, "kN");
    // Number tokens: comma or point, exponent after "E".
    EXPECT_EQ(FromText("[BASIC]\nCurve=1,5E3 _ 2.5e-1\n").basics.curveResults,
              (std::array<double, 8>{1500, 0, 0.25, 0, 0, 0, 0, 0}));
}

TEST_F(LoadProtocolTest, NumericTakesOneValuePerPositiveIdentifier) {
    // Values are taken in turn only by positive identifiers: 1 gets 55.2 and 7 gets 3.75, while 0
    // and -2 take none and 9 is left over. Identifier 3 finds an empty Value5 and gets 0.
    MeasurementProtocol p =
        FromText("[NUMERIC]\nIdent4=1 0 -2 7\nValue4=55.2 3.75 9\nIdent5=3\nValue5=\n");
    ASSERT_EQ(p.numeric.size(), 3u);
    EXPECT_EQ(p.numeric[1].code, 7);
    EXPECT_EQ(p.numeric[1].value, 3.75);
    EXPECT_EQ(p.numeric[2].code, 3);
    EXPECT_EQ(p.numeric[2].value, 0);  // missing token
    // Only ten identifiers per group.
    EXPECT_EQ(FromText("[NUMERIC]\nIdent4=1 1 1 1 1 1 1 1 1 1 1 1\n").numeric.size(), 10u);
}

TEST_F(LoadProtocolTest, PluginSections) {
    // PLUGIN2 lacks a Result line. PLUGIN3 has an empty value, a unit with an underscore name, an
    // 80-character value and name, and an unknown type 9.
    const std::string base =
        "[BASIC]\nPlugins=3\n[PLUGIN1]\nResult=0 A\n[PLUGIN2]\nValue1=1 5 _ x\n"
        "[PLUGIN3]\nResult=2 C\nValue1=\nValue2=3 1234.567800 N\xb7mm Curve_area\n"
        "Value3=4 " +
        std::string(80, 'v') + " _ " + std::string(80, 'n') + "\nValue4=9 0 kg Odd\n";
    MeasurementProtocol p = FromText(base);
    ASSERT_EQ(p.plugins.size(), 2u);  // PLUGIN2 has no Result
    // A plugin keeps its own section number, 3, though it is second in the list.
    EXPECT_EQ(p.plugins[1].section, 3);
    EXPECT_EQ(p.plugins[1].result, 2);
    const auto& values = p.plugins[1].values;
    EXPECT_FALSE(values[0]);
    EXPECT_EQ(PluginValueWithoutUnit(*values[1], format_), "1234.567800");
    // Underscores in the name become blanks.
    EXPECT_EQ(values[1]->name, "Curve area");
    // A value and a name of 80 characters are both cut to 63.
    EXPECT_EQ(values[2]->value, std::string(63, 'v'));
    EXPECT_EQ(values[2]->name, std::string(63, 'n'));
    EXPECT_EQ(values[3]->value, "");  // unknown type: no value, unit and name in place
    EXPECT_EQ(values[3]->unit, "kg");
    EXPECT_EQ(values[3]->name, "Odd");

    // This format gives three decimals with a comma, so 1234.5678 is rounded to 1234,568.
    EXPECT_EQ(PluginValueWithoutUnit(*values[1], NumberFormat{',', -3, -1}), "1234,568");

    // At most ten sections are looked at; a negative count looks at none.
    std::string many = "[BASIC]\nPlugins=12\n";
    for (int n = 1; n <= 12; ++n)
        many += "[PLUGIN" + std::to_string(n) + "]\nResult=0 P\n";
    // Plugins=12, but only PLUGIN1 to PLUGIN10 are read.
    EXPECT_EQ(FromText(many).plugins.size(), 10u);
    EXPECT_TRUE(FromText("[BASIC]\nPlugins=-1\n[PLUGIN1]\nResult=0 P\n").plugins.empty());
    // A name longer than 63 characters is cut.
    EXPECT_EQ(FromText("[BASIC]\nPlugins=1\n[PLUGIN1]\nResult=0 " + std::string(70, 'a') + "\n")
                  .plugins[0]
                  .name.size(),
              63u);
}

TEST_F(LoadProtocolTest, BasicsOnly) {
    // LoadProtocolBasics fills only the BASIC fields, with the same fallback to the CHART unit.
    ProtocolBasics b = LoadProtocolBasics(kFixtures + "full.txt");
    EXPECT_EQ(b.time, 1388534400);
    EXPECT_EQ(b.unitY, "N");
    std::string error;
    // For a missing file, time stays 0 and the error text is set.
    EXPECT_EQ(LoadProtocolBasics(kFixtures + "missing.txt", &error).time, 0);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace scopra
