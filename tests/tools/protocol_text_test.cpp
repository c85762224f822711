/*
 * Tests the protocol text writer against the protocol loader. SmallProtocol builds one content
 * with basic, window, numeric, switch and chart data, and BuildProtocolText turns it into CRLF
 * text. LoadProtocolFromBytes, or CheckProtocolChecksum on a ProtocolIni, then reads that text
 * back. The tests check that values survive this round trip and how the SECURITY checksum reacts
 * to each way of writing or editing. They also check that AddPluginResults appends plug-in
 * sections after the existing text and that FixedText formats numbers with a point and a fixed
 * count of decimals.
 */
#include "protocol_text.h"

#include <gtest/gtest.h>

#include "protocol/load_protocol.h"
#include "protocol/protocol_ini.h"
#include "util/numbers.h"

namespace scopra::archive {
namespace {

// Fills the basic section, one window definition and result, one numeric group, a switch section
// and a chart of four raw samples, so every part the load test reads has known values.
ProtocolContent SmallProtocol() {
    ProtocolContent c;
    BasicSection& b = c.basic;
    b.result = 1;
    b.errorCode = 0;
    b.time = 800000000;
    b.component = "Welle 12";
    b.batch = "A17";
    b.index = "0042";
    b.program = 4;
    b.caption = "Prüfplatz Süd";
    b.creator = "2.52";
    b.zoom = {0, 20, 0, 5000};
    // Eight curve values; the last one, 4100, is what the load test expects back as
    // curveResults[7].
    b.curve = {2, 0, 18, 4000, 1, -5, 17.5, 4100};
    b.unitX = "mm";
    b.unitY = "N";

    WindowSection w;
    w.definitions[0] = {2, 10.5, 12.5, 80, 120, 0, 1, 0};
    // Only window 0 gets a result; window 1 keeps its default and is expected back with style 0
    // and result -1.
    w.results[0] = {2, 1, {10.5, 120, 12.5, 80, 10.5, 80, 12.5, 120, 40}};
    c.windows = w;

    std::array<NumericGroup, 2> numeric;
    numeric[0].idents = {1, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    // Only group 0 is filled, yet the loader is expected to yield two numeric entries, the second
    // with code 7 and value 3.75.
    numeric[0].values = {55.2, 3.75};
    c.numeric = numeric;

    SwitchSection s;
    s.results.fill(0);
    s.results[3] = 1;
    s.results2 = {0, 2, 0};
    // Two slope points; the load test expects the first back with kind 1 and y 3.25, and a third
    // point with kind 0.
    s.slopes = {{1, 2.5, 3.25}, {2, 2.0, 1.5}};
    c.switchTest = s;

    ChartSection chart;
    chart.unitX = "mm";
    chart.unitY = "N";
    chart.x = {0, 0.01, 0};
    chart.y = {-3, 2.5, 0};
    chart.encoding = 3;
    // Raw samples; the load test compares the loaded curve with these values passed through each
    // axis's ToUnits.
    chart.samples = {{0, 3}, {100, 500}, {2000, 1600}, {1500, -20}};
    chart.storedCount = 4;
    c.chart = chart;
    return c;
}

TEST(ProtocolText, ReadsBackAsWrittenWithAValidChecksum) {
    const ProtocolContent c = SmallProtocol();
    const std::string text = BuildProtocolText(c);
    // Every LF must follow a CR, so the whole text uses CRLF line ends; the i > 0 check keeps the
    // look-back inside the string.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "line end at " << i;
        }
    }
    // The literal is split after each hex escape because a following f or d is itself a hex digit
    // and would otherwise be taken into the escape.
    EXPECT_NE(text.find("Caption=Pr\xFC"
                        "fplatz S\xFC"
                        "d\r\n"),
              std::string::npos)
        << "texts are written in Windows-1252";

    const MeasurementProtocol p = LoadProtocolFromBytes(text, "p.txt");
    EXPECT_EQ(p.checksumState, ChecksumState::Equal);
    EXPECT_EQ(p.basics.result, 1);
    // An error code of 0 is still written, so the loader reports it as present.
    EXPECT_TRUE(p.basics.errorCodePresent);
    EXPECT_EQ(p.basics.time, 800000000);
    EXPECT_EQ(p.basics.component, "Welle 12");
    // The program is written from an int and read back as text.
    EXPECT_EQ(p.basics.program, "4");
    EXPECT_EQ(p.basics.curveResults[7], 4100);
    EXPECT_EQ(p.basics.unitY, "N");

    EXPECT_TRUE(p.hasWindows);
    EXPECT_EQ(p.windowDefinitions[0].style, 2);
    EXPECT_EQ(p.windowDefinitions[0].exit, 1);
    EXPECT_EQ(p.windowDefinitions[0].yMax, 120);
    EXPECT_EQ(p.windowResults[0].result, 1);
    EXPECT_EQ(p.windowResults[0].values[8], 40);
    EXPECT_EQ(p.windowResults[1].style, 0);
    EXPECT_EQ(p.windowResults[1].result, -1);  // written as the style alone

    ASSERT_EQ(p.numeric.size(), 2u);
    EXPECT_EQ(p.numeric[1].code, 7);
    EXPECT_DOUBLE_EQ(p.numeric[1].value, 3.75);

    EXPECT_TRUE(p.hasSwitch);
    EXPECT_EQ(p.switchResults[3], 1);
    EXPECT_EQ(p.switchResults2[1], 2);
    EXPECT_EQ(p.switchPoints[0].kind, 1);
    EXPECT_DOUBLE_EQ(p.switchPoints[0].y, 3.25);
    EXPECT_EQ(p.switchPoints[2].kind, 0);

    EXPECT_EQ(p.curveParameters.encoding, 3);
    EXPECT_EQ(p.curveParameters.requestedCount, 8000);
    ASSERT_EQ(p.curve.size(), 4u);
    for (size_t i = 0; i < p.curve.size(); ++i) {
        // Exact double equality: the loader must convert each stored raw value with the same
        // scaling as the chart axis.
        EXPECT_DOUBLE_EQ(p.curve[i].x, c.chart->x.ToUnits(c.chart->samples[i].x));
        EXPECT_DOUBLE_EQ(p.curve[i].y, c.chart->y.ToUnits(c.chart->samples[i].y));
    }
}

TEST(ProtocolText, ChecksumStatesOfTheDifferentWritings) {
    ProtocolContent c = SmallProtocol();
    // Parses the text as INI and reports only the checksum state, without a full protocol load.
    auto state = [](const std::string& text) {
        return CheckProtocolChecksum(ProtocolIni::FromBytes(text));
    };
    // Passing the content's own checksum gives Equal; flipping its lowest bit gives Changed.
    EXPECT_EQ(state(BuildProtocolText(c, ContentChecksum(c))), ChecksumState::Equal);
    EXPECT_EQ(state(BuildProtocolText(c, ContentChecksum(c) ^ 1u)), ChecksumState::Changed);
    // Editing a BASIC value after writing leaves the stored checksum stale.
    EXPECT_EQ(state(ChangeValue(BuildProtocolText(c), "BASIC", "Result", "0")),
              ChecksumState::Changed);

    c.checksumForm = ChecksumForm::Hexadecimal;
    const std::string hex = BuildProtocolText(c);
    // The hexadecimal form is written with a 0x prefix and must still verify as Equal.
    EXPECT_NE(hex.find("Checksum=0x"), std::string::npos);
    EXPECT_EQ(state(hex), ChecksumState::Equal);

    // A change after writing, with the stored value of the original.
    ProtocolContent edited = c;
    edited.basic.remark = "nachgemessen";
    EXPECT_EQ(state(BuildProtocolText(edited, ContentChecksum(c))), ChecksumState::Changed);

    // Without security no SECURITY section is written, and the state is Missing rather than
    // Changed.
    c.withSecurity = false;
    const std::string none = BuildProtocolText(c);
    EXPECT_EQ(none.find("SECURITY"), std::string::npos);
    EXPECT_EQ(state(none), ChecksumState::Missing);
}

TEST(ProtocolText, PluginResultsAreWrittenBackLikeAPlugIn) {
    ProtocolContent c = SmallProtocol();
    // Result starts at 0, so the value 2 read back later can only come from the bad verdict of the
    // second plug-in.
    c.basic.result = 0;
    PluginResultSection good;
    good.name = "Integral";
    good.origin = "www.example.com";
    good.values[0] = PluginValueLine{3, -0.5, "", "N·mm", "Minimum"};
    good.values[2] = PluginValueLine{3, 1234.5678, "", "N·mm", "Curve area"};
    good.values[4] = PluginValueLine{3, 0, "", "", "  Ref. point "};
    PluginResultSection bad;
    bad.verdict = 1;
    bad.name = "MES Link";
    bad.values[0] = PluginValueLine{1, 42, "", "", "Programm"};
    bad.values[3] = PluginValueLine{4, 0, "nicht gesendet", "", "Status"};

    const std::vector<PluginResultSection> results = {good, bad};
    const std::string text = AddPluginResults(BuildProtocolText(c), results);
    // Each value line holds its first field, the number with six decimals, the unit and the name;
    // the middle dot of the unit becomes a single byte.
    EXPECT_NE(text.find("Value1=3 -0.500000 N\xB7mm Minimum\r\n"), std::string::npos);
    EXPECT_NE(text.find("Value3=3 1234.567800 N\xB7mm Curve_area\r\n"), std::string::npos);
    // The name loses its leading and trailing spaces and its inner spaces become underscores, and
    // an empty unit is written as _.
    EXPECT_NE(text.find("Value5=3 0.000000 _ Ref._point\r\n"), std::string::npos);
    // Plug-in sections come after the SECURITY section rather than being merged into the earlier
    // text.
    EXPECT_LT(text.find("[SECURITY]"), text.find("[PLUGIN1]")) << "appended at the end";

    const MeasurementProtocol p = LoadProtocolFromBytes(text, "p.txt");
    EXPECT_EQ(p.basics.pluginCount, 2);
    EXPECT_EQ(p.basics.result, 2) << "a bad plug-in verdict sets bit 1";
    // The plug-in sections are added after the checksum was written, so the stored checksum no
    // longer matches.
    EXPECT_EQ(p.checksumState, ChecksumState::Changed);
    ASSERT_EQ(p.plugins.size(), 2u);
    EXPECT_EQ(p.plugins[0].name, "Integral");
    ASSERT_TRUE(p.plugins[0].values[2]);
    EXPECT_EQ(p.plugins[0].values[2]->unit, "N\xB7mm");
    // The underscore written for the space is read back as a space.
    EXPECT_EQ(p.plugins[0].values[2]->name, "Curve area");
    // Value slots that were never set load as empty optionals.
    EXPECT_FALSE(p.plugins[0].values[1]);
    EXPECT_EQ(p.plugins[1].name, "MES Link");
    EXPECT_EQ(p.plugins[1].result, 1);
    ASSERT_TRUE(p.plugins[1].values[0] && p.plugins[1].values[3]);
    // The number 42 given with first field 1 reads back as the text "42", with no decimals.
    EXPECT_EQ(p.plugins[1].values[0]->value, "42");
    EXPECT_EQ(p.plugins[1].values[3]->value, "nicht gesendet");
}

TEST(ProtocolText, FixedTextIsPlainAndLocaleFree) {
    EXPECT_EQ(FixedText(12.5, 6), "12.500000");
    EXPECT_EQ(FixedText(-0.5, 6), "-0.500000");
    // A tiny negative value that rounds to zero is written without a minus sign.
    EXPECT_EQ(FixedText(-0.0001, 3), "0.000");
    // With zero decimals no point is written and the fraction is dropped.
    EXPECT_EQ(FixedText(2047.25, 0), "2047");
}

}  // namespace
}  // namespace scopra::archive
