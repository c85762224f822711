/*
 * Tests how BuildProtocolView turns a parsed measurement protocol into display texts, icon codes
 * and visibility flags. It also tests the helpers for placeholders, window units, result rows,
 * curve status and viewer sizes. Protocols are parsed from in-memory text by
 * LoadProtocolFromBytes. The fixture's NumberFormat, with '.' as the separator, is passed to most
 * views; one test supplies its own comma format.
 */
#include "display/protocol_view.h"

#include <gtest/gtest.h>

#include "display/text_format.h"
#include "protocol/load_protocol.h"
#include "util/number_format.h"

namespace scopra {
namespace {

MeasurementProtocol FromText(const std::string& text) {
    return LoadProtocolFromBytes(text, "mem.txt");
}

class ProtocolViewTest : public ::testing::Test {
  protected:
    // With this format, 120.0 prints as "120" and 1234.5678 as "1234.568".
    const NumberFormat format_{'.', -3, -1};
};

TEST(FillFormat, ReplacesNumberedPlaceholdersOnce) {
    // Each %n is filled once, so "%1" inside an argument stays literal. %3 without a third
    // argument, and a lone %, are left as they are.
    EXPECT_EQ(FillFormat("%2 von %1 (%3)", {"a", "b%1"}), "b%1 von a (%3)");
    EXPECT_EQ(FillFormat("100%", {}), "100%");
}

TEST_F(ProtocolViewTest, MissingResultIsNioEverywhereAndMissingKeysShowDefaults) {
    // Position 2 of 7 feeds the status text. A protocol with only Time shows NIO for total and
    // device, and defaults elsewhere.
    const ProtocolView v = BuildProtocolView(FromText("[BASIC]\nTime=5\n"), 2, 7, format_);
    EXPECT_EQ(v.totalText, "NIO");
    EXPECT_EQ(v.deviceText, "NIO");
    EXPECT_EQ(v.pluginCode, kIconNone) << "no plug-ins: not present";
    EXPECT_EQ(v.pluginText, "Nicht vorhanden");
    EXPECT_FALSE(v.pluginsVisible);
    EXPECT_EQ(v.creator, "---");
    EXPECT_EQ(v.errorCodeText, "Nicht vorhanden");
    EXPECT_EQ(v.errorCodeIcon, kIconNone);
    EXPECT_TRUE(v.errorMessages.empty());
    EXPECT_EQ(v.checksumText, "Nicht vorhanden");
    EXPECT_EQ(v.checksumIcon, kIconNone);
    EXPECT_EQ(v.statusPosition, "Messprotokoll 2 von 7");
    EXPECT_EQ(v.statusWindows, "Fensterwerte nicht gespeichert");
    EXPECT_EQ(v.statusCurve, "Keine Messkurve aufgezeichnet.");
    EXPECT_FALSE(v.numericVisible);
    EXPECT_FALSE(v.switchVisible);

    const ProtocolView withPlugins =
        BuildProtocolView(FromText("[BASIC]\nResult=2\nPlugins=1\n"), 1, 1, format_);
    EXPECT_EQ(withPlugins.totalCode, kIconNio);
    EXPECT_EQ(withPlugins.deviceCode, kIconIo);
    EXPECT_EQ(withPlugins.pluginCode, kIconNio);
    EXPECT_TRUE(withPlugins.pluginsVisible);
}

TEST_F(ProtocolViewTest, ErrorCodeShowsHexAndMessagesInBitOrder) {
    // 2052 is 0x804, bits 2 and 11 set; the two messages follow that bit order.
    const ProtocolView v = BuildProtocolView(FromText("[BASIC]\nErrorcode=2052\n"), 1, 1, format_);
    EXPECT_EQ(v.errorCodeText, "0x00000804");
    EXPECT_EQ(v.errorCodeIcon, kIconNio);
    ASSERT_EQ(v.errorMessages.size(), 2u);
    EXPECT_EQ(v.errorMessages[0], "Fensterergebnis für Fenster 1 konnte nicht gelesen werden");
    EXPECT_EQ(v.errorMessages[1], "Fensterdefinition für Fenster 2 konnte nicht gelesen werden");

    const ProtocolView ok = BuildProtocolView(FromText("[BASIC]\nErrorcode=0\n"), 1, 1, format_);
    EXPECT_EQ(ok.errorCodeIcon, kIconIo);
    EXPECT_EQ(ok.errorMessages, std::vector<std::string>{"Messung in Ordnung"});
    const ProtocolView invalid =
        BuildProtocolView(FromText("[BASIC]\nErrorcode=-1\n"), 1, 1, format_);
    // -1 shows as its 32-bit pattern in lower-case hex and gets a single invalid-measurement
    // message instead of bit messages.
    EXPECT_EQ(invalid.errorCodeText, "0xffffffff");
    EXPECT_EQ(invalid.errorMessages, std::vector<std::string>{"Ungültige Messung"});
}

TEST_F(ProtocolViewTest, WindowsAreNamedAndTheirExtraValueGetsTheStyleUnit) {
    const MeasurementProtocol p = FromText(
        "[BASIC]\nUnitX=mm\nUnitY=N\n[WINDOW]\n"
        "Result1=2 1 10.5 120.0 12.5 80.0 10.5 80.0 12.5 120.0 40.0\n"
        "Result3=3 0 1 2 3 4 5 6 7 8 2.5\n"
        "Result4=0\n");
    // Result1 is style 2 with result 1, giving NIO. Its eight coordinates alternate mm and N, and
    // the ninth value, 40.0, takes N. Result3 is style 3 with N/mm, and Result4's style 0 leaves
    // the result empty.
    const ProtocolView v = BuildProtocolView(p, 1, 1, format_);
    EXPECT_EQ(v.windows[0].name, "Fenster 1 Hysterese");
    EXPECT_EQ(v.windows[0].resultText, "NIO");
    EXPECT_EQ(v.windows[0].values[0], "10.5 mm");
    EXPECT_EQ(v.windows[0].values[1], "120 N");
    EXPECT_EQ(v.windows[0].values[8], "40 N");
    EXPECT_EQ(v.windows[2].name, "Fenster 3 Gradient");
    EXPECT_EQ(v.windows[2].tabCaption, "3 (G)");
    EXPECT_EQ(v.windows[2].values[8], "2.5 N/mm");
    EXPECT_EQ(v.windows[3].tabCaption, "4 ") << "style 0 has no short code";
    EXPECT_EQ(v.windows[3].resultText, "");
    EXPECT_EQ(v.statusWindows, "Fensterwerte vorhanden");

    // Style 3 gives the Y unit per X unit, or nothing when they match; style 2 gives the Y unit;
    // style 1 gives none.
    EXPECT_EQ(WindowExtraUnit(3, "mm", "mm"), "");
    EXPECT_EQ(WindowExtraUnit(3, "mm", "N"), "N/mm");
    EXPECT_EQ(WindowExtraUnit(2, "mm", "N"), "N");
    EXPECT_EQ(WindowExtraUnit(1, "mm", "N"), "");
}

TEST_F(ProtocolViewTest, ResultRowsFollowTheWindowStyle) {
    WindowView w;
    w.resultText = "IO";
    w.values = {"ex", "ey", "ax", "ay", "minx", "miny", "maxx", "maxy", "extra"};
    struct Case {
        int style;
        std::array<const char*, 5> labels;
        std::array<int, 5> fields;
        std::array<const char*, 5> first;
    };
    // Each case lists, for the five rows, their labels, how many fields each shows, and the first
    // field's text.
    const Case cases[] = {
        {0, {"", "", "", "", ""}, {0, 0, 0, 0, 0}, {"", "", "", "", ""}},
        {2,
         {"Ergebnis", "Eintritt (X/Y)", "Austritt (X/Y)", "Differenz", ""},
         {1, 2, 2, 1, 0},
         {"IO", "ex", "ax", "extra", ""}},
        {3,
         {"Ergebnis", "Eintritt (X/Y)", "Austritt (X/Y)", "Steigung", ""},
         {1, 2, 2, 1, 0},
         {"IO", "ex", "ax", "extra", ""}},
        {5,
         {"Ergebnis", "Blockwert (X/Y)", "Eintritt (X/Y)", "", ""},
         {1, 2, 2, 0, 0},
         {"IO", "maxx", "ex", "", ""}},
        {1,
         {"Ergebnis", "Minimum (X/Y)", "Maximum (X/Y)", "Eintritt (X/Y)", "Austritt (X/Y)"},
         {1, 2, 2, 2, 2},
         {"IO", "minx", "maxx", "ex", "ax"}},
    };
    for (const Case& c : cases) {
        w.style = c.style;
        const auto rows = WindowResultRows(w);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(rows[i].label, c.labels[i]) << "style " << c.style << " row " << i;
            EXPECT_EQ(rows[i].fields, c.fields[i]) << "style " << c.style << " row " << i;
            EXPECT_EQ(rows[i].first, c.first[i]) << "style " << c.style << " row " << i;
        }
    }
    w.style = 5;
    // Style 5's block row pairs maxx with maxy.
    EXPECT_EQ(WindowResultRows(w)[1].second, "maxy");
}

TEST_F(ProtocolViewTest, PluginTabsSkipEmptyResultsAndTypeZeroShowsOnlyItsUnit) {
    const MeasurementProtocol p = FromText(
        "[BASIC]\nPlugins=2\n[PLUGIN2]\nResult=1 Integral\n"
        "Value1=0 0 kN Kraft_max\n"
        "Value3=3 1234.567800 N*mm Fl\xe4"
        "che\n"
        "Value4=1 17 _ Anzahl\n");
    // Only PLUGIN2 exists, so there is one tab. Type 0 shows only its unit, a '_' in a label
    // becomes a space, a '_' unit shows nothing, and the absent Value2 stays empty.
    const ProtocolView v = BuildProtocolView(p, 1, 1, format_);
    ASSERT_EQ(v.plugins.size(), 1u);
    EXPECT_EQ(v.plugins[0].name, "Integral");
    EXPECT_EQ(v.plugins[0].result, 1);
    EXPECT_EQ(v.plugins[0].fields[0].value, " kN");
    EXPECT_EQ(v.plugins[0].fields[0].label, "Kraft max");
    EXPECT_EQ(v.plugins[0].fields[2].value, "1234.568 N*mm");
    EXPECT_EQ(v.plugins[0].fields[2].label, "Fläche") << "file texts are shown as UTF-8";
    EXPECT_EQ(v.plugins[0].fields[3].value, "17");
    EXPECT_EQ(v.plugins[0].fields[1].value, "");
}

TEST_F(ProtocolViewTest, NumericRowsCarryNameAndUnit) {
    const MeasurementProtocol p = FromText(
        "[BASIC]\nUnitX=mm\nUnitY=N\n[NUMERIC]\nIdent4=1 0 8 0 0 0 0 0 0 0\nValue4=55.2 3.75\n"
        "Ident5=145\nValue5=12\n");
    // Ident4 yields two rows, an X value in mm and a Y value in N, while Ident5 yields one row in
    // %.
    const ProtocolView v = BuildProtocolView(p, 1, 1, format_);
    ASSERT_TRUE(v.numericVisible);
    ASSERT_EQ(v.numeric.size(), 3u);
    EXPECT_EQ(v.numeric[0].name, "Y-Minimum (X)");
    EXPECT_EQ(v.numeric[0].value, "55.2 mm");
    EXPECT_EQ(v.numeric[1].value, "3.75 N");
    EXPECT_EQ(v.numeric[2].value, "12 %");
}

TEST_F(ProtocolViewTest, SwitchCodesOutsideZeroAndOneShowNotPresent) {
    const MeasurementProtocol p =
        FromText("[BASIC]\nTime=1\n[SWITCH]\nResult=0 1 2 -1 1\nResult2=1 0 7\n");
    // 0 and 1 pass through, while 2 and -1 become 2 (not present). Unfilled positions read 0, and
    // Result2 continues at index 15, so its 7 becomes 2 at index 17.
    const ProtocolView v = BuildProtocolView(p, 1, 1, format_);
    EXPECT_TRUE(v.switchVisible);
    EXPECT_EQ(v.switchCodes[0], 0);
    EXPECT_EQ(v.switchCodes[1], 1);
    EXPECT_EQ(v.switchCodes[2], 2);
    EXPECT_EQ(v.switchCodes[3], 2);
    EXPECT_EQ(v.switchCodes[5], 0) << "a missing token reads as 0";
    EXPECT_EQ(v.switchCodes[15], 1);
    EXPECT_EQ(v.switchCodes[17], 2);
}

TEST_F(ProtocolViewTest, ZoomRangeSetsTheAutomaticDecimalsBeforeFormatting) {
    const ProtocolView v = BuildProtocolView(
        FromText("[BASIC]\nZoom=0 200 0 0.5\nCurve=12.5 0.25\n"), 1, 1, NumberFormat{',', 6, 6});
    EXPECT_EQ(v.curveValues[0], "12,500");   // range 200: 3 decimals
    EXPECT_EQ(v.curveValues[1], "0,25000");  // range 0.5: 5 decimals
}

TEST_F(ProtocolViewTest, StoredCountLimitsTheTransferredPoints) {
    const MeasurementProtocol p =
        FromText("[BASIC]\nTime=1\n[CHART]\nParam=0 0 1 1 0 0 2 x 0 500 1\nRow1=1 2 3 4 5 6\n");
    // Reports internal, requested and transferred counts; only 2 values arrive although 500 were
    // requested.
    EXPECT_EQ(CurveStatusText(p),
              "2 Messwerte intern. 500 Messwerte angefordert. 2 Messwerte übertragen");
}

TEST(ViewerRules, PointsGridHeightAndRows) {
    // The grid appears only from a window height of 671, at 76 pixels.
    EXPECT_EQ(PointsGridHeight(670), 0);
    EXPECT_EQ(PointsGridHeight(671), 76);
    EXPECT_EQ(PointsGridHeight(688), 94);
    // The window's room caps the grid, in whole rows; fewer than four rows hide it.
    const struct {
        int wanted, room, height;
    } fits[] = {{76, 500, 76}, {94, 93, 76}, {400, 200, 184},
                {400, 75, 0},  {0, 500, 0},  {400, -3, 0}};
    for (const auto& f : fits) {
        EXPECT_EQ(FittedPointsGridHeight(f.wanted, f.room), f.height) << f.wanted << " " << f.room;
    }
    // At least 100 rows; from 100 points on, one more than the count, e.g. 150 gives 151.
    EXPECT_EQ(PointRowCount(0), 100);
    EXPECT_EQ(PointRowCount(99), 100);
    EXPECT_EQ(PointRowCount(150), 151);
    // Help topics count up from 2401 for page 0.
    EXPECT_EQ(HelpTopicForPage(0), 2401);
    EXPECT_EQ(HelpTopicForPage(5), 2406);
}

}  // namespace
}  // namespace scopra
