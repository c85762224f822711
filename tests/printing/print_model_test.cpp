/*
 * Tests of the print model without widgets. They cover the margins that a paper size in 96-dpi
 * pixels allows, how many list rows fit on a page and which pages go out for a limit, copies and
 * collation, how a family summary counts mixed components, and the page content built from a
 * protocol's INI text. PageContentTest turns text into a ProtocolIni, reads a MeasurementProtocol
 * from it, and passes both to MakePageContent with '.' as the decimal character.
 */
#include <gtest/gtest.h>

#include "printing/family_summary.h"
#include "printing/page_content.h"
#include "printing/page_flow.h"
#include "printing/paper_rule.h"
#include "protocol/load_protocol.h"
#include "util/number_format.h"

namespace scopra {
namespace {

// A4 in pixels at 96 per inch: 210 / 25.4 × 96 ≈ 793.7 wide and 297 / 25.4 × 96 ≈ 1122.5 high.
constexpr double kA4Width = 210.0 / 25.4 * 96.0;
constexpr double kA4Height = 297.0 / 25.4 * 96.0;

// The expected numbers fit a fixed 76-pixel left margin and a frame of 680 × 980 pixels (179.917 ×
// 259.292 mm). For Letter, 816 − 76 − 680 = 60 on the right and (1056 − 980) / 2 = 38 at the top
// and at the bottom. A5, about 559 × 794 pixels, is below both limits and gets no margins.
TEST(PaperRule, MarginsOfA4LetterAndA5) {
    const auto a4 = MarginsForPaper(kA4Width, kA4Height);
    ASSERT_TRUE(a4);
    EXPECT_DOUBLE_EQ(a4->left, 76.0);
    EXPECT_NEAR(PixelsToMm(a4->left), 20.108, 0.001);
    EXPECT_NEAR(a4->right, 37.7, 0.05);
    EXPECT_NEAR(PixelsToMm(a4->right), 9.975, 0.01);
    EXPECT_NEAR(a4->top, 71.3, 0.05);
    EXPECT_NEAR(PixelsToMm(a4->bottom), 18.854, 0.01);

    const auto letter = MarginsForPaper(8.5 * 96, 11 * 96);
    ASSERT_TRUE(letter);
    EXPECT_DOUBLE_EQ(letter->right, 60.0);
    EXPECT_DOUBLE_EQ(letter->top, 38.0);
    EXPECT_DOUBLE_EQ(letter->bottom, 38.0);

    EXPECT_FALSE(MarginsForPaper(148.0 / 25.4 * 96, 210.0 / 25.4 * 96));  // A5
    // The limits: 784 pixels wide, 1016 high.
    EXPECT_TRUE(MarginsForPaper(784, 1016));
    EXPECT_FALSE(MarginsForPaper(783.9, 1016));
    EXPECT_FALSE(MarginsForPaper(784, 1015.9));
    EXPECT_NEAR(kFrameWidthMm, 179.917, 0.001);
    EXPECT_NEAR(kFrameHeightMm, 259.292, 0.001);
}

TEST(PageFlow, LimitCopiesAndCollation) {
    // 259.292 − 25.665 − 7.408 = 226.219 mm of rows, and 226.219 / 4.763 ≈ 47.5, so 47 rows. 120
    // rows then need 47 + 47 + 26, which is three pages.
    EXPECT_EQ(BandsPerPage(259.292 - 25.665 - 7.408, 4.763), 47);
    EXPECT_EQ(PageCount(120, 47), 3);
    EXPECT_EQ(PageCount(0, 47), 0);
    EXPECT_EQ(PageCount(47, 47), 1);
    // A limit of 2 keeps the first two of ten pages, and 0 keeps all. With two copies, collated
    // output repeats the whole run while uncollated output repeats each page. Zero copies prints
    // once, and a limit of 5 above two pages keeps both.
    EXPECT_EQ(OutputPages(10, 2, 1, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(OutputPages(3, 0, 2, true), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(OutputPages(3, 0, 2, false), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(OutputPages(2, 5, 0, true), (std::vector<int>{0, 1}));
    EXPECT_TRUE(OutputPages(0, 0, 1, true).empty());
}

// Two components are mixed. Without "any component" nothing is drawn or counted, and first and
// last time both stay at 500. With it, all three count: result 0 is IO and the other two are NIO,
// with times running from 300 to 900.
TEST(FamilySummary, MixedComponentsCountNothingUnlessAnyComponentIsAllowed) {
    const auto basics = [](const char* component, int32_t time, int32_t result) {
        ProtocolBasics b;
        b.component = component;
        b.caption = "Station 1";
        b.time = time;
        b.result = result;
        return b;
    };
    const std::vector<ProtocolBasics> files = {basics("A", 500, 0), basics("B", 300, 1),
                                               basics("A", 900, -1)};
    for (const bool any : {false, true}) {
        FamilySummary summary(any);
        for (const ProtocolBasics& b : files) {
            summary.Survey(b);
        }
        int drawn = 0;
        for (const ProtocolBasics& b : files) {
            drawn += summary.Count(b) ? 1 : 0;
        }
        EXPECT_EQ(summary.ComponentText(), "Diverse");
        EXPECT_EQ(summary.StationText(), "Station 1");
        EXPECT_EQ(drawn, any ? 3 : 0);
        EXPECT_EQ(summary.Total(), any ? 3 : 0);
        EXPECT_EQ(summary.Io(), any ? 1 : 0);
        EXPECT_EQ(summary.Nio(), any ? 2 : 0);  // a missing result counts as NIO
        EXPECT_EQ(summary.FirstTime(), any ? 300 : 500);
        EXPECT_EQ(summary.LastTime(), any ? 900 : 500);
    }
}

class PageContentTest : public ::testing::Test {
  protected:
    // Parses the text into the member ini_ and protocol_, then builds that protocol's page with
    // '.' as the decimal character.
    PageContent Page(const std::string& text) {
        ini_ = ProtocolIni::FromBytes(text);
        protocol_ = ReadProtocol(ini_, "/data/p.txt");
        return MakePageContent(ini_, protocol_, static_cast<int>(protocol_.curve.size()),
                               NumberFormat{'.', -6, -1});
    }
    ProtocolIni ini_;
    MeasurementProtocol protocol_;
};

TEST_F(PageContentTest, ResultLinesFromTheVerdictBits) {
    struct Case {
        const char* result;
        const char* total;
        const char* device;
        const char* plugins;
    };
    // Three cases: no Result line gives an empty total with device and plug-ins NIO, 2 gives a NIO
    // total with the device IO, and 0 gives IO everywhere.
    for (const Case& c : {Case{nullptr, "", "NIO", "NIO"}, Case{"2", "NIO", "IO", "NIO"},
                          Case{"0", "IO", "IO", "IO"}}) {
        const std::string text =
            std::string("[BASIC]\n") + (c.result ? std::string("Result=") + c.result + "\n" : "");
        const PageContent page = Page(text);
        EXPECT_EQ(page.totalText, c.total);
        EXPECT_EQ(page.deviceText, c.device);
        EXPECT_EQ(page.pluginText, c.plugins);
    }
    // The texts a page shows when checksum, transmit count and error code are absent from the
    // protocol.
    const PageContent none = Page("[BASIC]\nComponent=X\n");
    EXPECT_EQ(none.checksum, "Nicht vorhanden");
    EXPECT_EQ(none.transmitCount, "0");
    EXPECT_EQ(none.errorCode, "0x00000000");
}

// The windows fill boxes 0 to 2 in their order, and the three plug-ins take boxes 3 to 5. The last
// four of the ten boxes stay empty and white.
TEST_F(PageContentTest, WindowsFirstThenPluginsInFreeBoxes) {
    const PageContent page = Page(
        "[BASIC]\nPlugins=3\nUnitX=mm\nUnitY=kN\n"
        "[WINDOW]\n"
        "Window1=1 1 2 3 4 0 1 0\nResult1=1 0 1 2 3 4 5 6 7 8 9\n"
        "Window2=3 1 2 3 4 0 1 0\nResult2=3 1 1 2 3 4 5 6 7 8 2.5\n"
        "Window3=5 1 2 3 4 0 1 0\nResult3=5 1 1 2 3 4 5 6 7 8 9\n"
        "[PLUGIN1]\nResult=0 First\nValue1=3 1.5 mm Limit\nValue2=0 0 _ Nothing\n"
        "[PLUGIN2]\nResult=1 Second\n[PLUGIN3]\nResult=0 Third\n");
    EXPECT_EQ(page.boxes[0].title, "1\nDurchlauf");
    EXPECT_EQ(page.boxes[0].resultText, "IO");
    EXPECT_EQ(page.boxes[0].shade, kShadeIo);
    EXPECT_EQ(page.boxes[0].minimum, "x: 5 mm\ny: 6 kN");
    EXPECT_EQ(page.boxes[0].icons, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(page.boxes[1].minimum, "Steigung: 2.5 kN/mm");
    EXPECT_EQ(page.boxes[1].shade, kShadeNio);
    EXPECT_EQ(page.boxes[1].icons, (std::array<int, 6>{1, 2, 3, 4, 8, 0}));
    EXPECT_EQ(page.boxes[2].exit, "x: 7 mm\ny: 8 kN");  // block: P4
    EXPECT_EQ(page.boxes[2].icons, (std::array<int, 6>{1, 2, 3, 7, 0, 0}));
    EXPECT_EQ(page.boxes[3].title, "Plug-In\nFirst");
    EXPECT_EQ(page.boxes[3].sizeX, "Limit\n1.5 mm");
    EXPECT_EQ(page.boxes[3].sizeY, "Nothing\n");  // type 0: an empty value
    EXPECT_EQ(page.boxes[4].title, "Plug-In\nSecond");
    EXPECT_EQ(page.boxes[4].shade, kShadeNio);
    EXPECT_EQ(page.boxes[5].title, "Plug-In\nThird");
    for (size_t b = 6; b < 10; ++b) {
        EXPECT_TRUE(page.boxes[b].title.empty());
        EXPECT_EQ(page.boxes[b].shade, kShadeWhite);
    }
}

// With X and Y both in N, the gradient is printed without a unit. The numeric values go to the
// rows whose ident is non-zero: 1.5 to row 0 and 2.5 to row 2, while row 1, with ident 0, stays
// empty.
TEST_F(PageContentTest, GradientWithEqualUnitsHasNoUnitAndNumericRowsKeepTheirPlace) {
    const PageContent page = Page(
        "[BASIC]\nUnitX=N\nUnitY=N\n[WINDOW]\nWindow1=3 1 2 3 4 0 0 0\n"
        "Result1=3 0 0 0 0 0 0 0 0 0 4\n"
        "[NUMERIC]\nIdent4=5 0 7 0 0 0 0 0 0 0\nValue4=1.5 2.5\n");
    EXPECT_EQ(page.boxes[0].minimum, "Steigung: 4");
    EXPECT_FALSE(page.numeric4[0].caption.empty());
    // Only the first three characters are compared, because the number format may add further
    // digits.
    EXPECT_EQ(page.numeric4[0].value.substr(0, 3), "1.5");
    EXPECT_TRUE(page.numeric4[1].caption.empty());
    EXPECT_EQ(page.numeric4[2].value.substr(0, 3), "2.5");
    for (size_t n = 3; n < 10; ++n) {
        EXPECT_TRUE(page.numeric4[n].value.empty());
    }
}

// Reads the full fixture protocol from the test data and builds its page with 3 as the third
// argument.
TEST_F(PageContentTest, FixtureProtocolPrintsItsSwitchTestAndCompactChart) {
    ProtocolIni ini;
    ASSERT_TRUE(ini.LoadFile(SCOPRA_TEST_DATA "/protocol/full.txt"));
    const MeasurementProtocol protocol = ReadProtocol(ini, "full.txt");
    const PageContent page = MakePageContent(ini, protocol, 3, NumberFormat{'.', -6, -1});
    EXPECT_TRUE(page.compactChart);
    EXPECT_EQ(page.switchCaptions[0], "Vorlaufweg");
    EXPECT_EQ(page.switchResults[0], "IO");
    EXPECT_EQ(page.switchResults[1], "NIO");
    EXPECT_EQ(page.switchResults[2], "");      // 2 is neither
    EXPECT_EQ(page.switchResults[15], "NIO");  // Result value 15
    EXPECT_EQ(page.switchResults[16], "NIO");  // Result2 value 1
    EXPECT_EQ(page.boxes[0].title, "1\nHysterese");
    EXPECT_EQ(page.recordedCount, "3");
}

}  // namespace
}  // namespace scopra
