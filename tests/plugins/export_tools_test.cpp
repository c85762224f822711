#include "plugins/common/export_tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <random>

#include "plugin_test_support.h"
#include "plugins/common/chart_reader.h"
#include "plugins/common/plugin_text.h"
#include "plugins/common/plugin_tokens.h"
#include "util/numbers.h"

namespace scopra::plugin {
namespace {

using test::CrLf;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

TEST(PluginTokens, RealConversionHasNoExponentAndTakesTheLastMarkAsPoint) {
    struct Case {
        const char* text;
        double value;
    };
    for (Case c : {Case{"", 0.0}, Case{"1,5", 1.5}, Case{"1.5", 1.5}, Case{"1.234,5", 1234.5},
                   Case{"1.5E3", 15.3}, Case{"-0.5", -0.5}, Case{"12", 12.0}, Case{"abc", 0.0},
                   Case{"3 ", 3.0}, Case{"+2", 0.2}}) {
        EXPECT_DOUBLE_EQ(PluginRealValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(PluginTokens, ATokenEndsAtTheFirstBlankAndOnlyLaterBlanksAreSkipped) {
    PluginTokenBuffer tokens;
    tokens.SetTokenText("a   b_c  7 ");
    EXPECT_EQ(tokens.NextToken(), "a");
    EXPECT_EQ(tokens.NextToken(), "b c");
    EXPECT_EQ(tokens.NextInteger(), 7);
    EXPECT_EQ(tokens.NextToken(), "");
    EXPECT_EQ(tokens.NextReal(), 0.0);

    // A value that begins with a blank yields an empty first token (the viewer skips it).
    tokens.SetTokenText(" 5 6");
    EXPECT_EQ(tokens.NextToken(), "");
    EXPECT_EQ(tokens.NextInteger(), 5);
    EXPECT_EQ(tokens.NextInteger(), 6);
}

class ExportToolsTest : public ::testing::Test {
  protected:
    // Opens a protocol with `content` in a fresh file.
    ExportTools& Open(const std::string& content) {
        path_ = folder_ / "protocol.txt";
        WriteFile(path_, content);
        EXPECT_TRUE(tools_.OpenProtocolForUpdate(path_));
        return tools_;
    }
    std::vector<ChartPoint> Curve(const std::string& chart, ChartMode mode) {
        Open("[CHART]\r\n" + chart);
        ChartDataRec rec;
        EXPECT_TRUE(tools_.ReadChartData(rec, mode));
        return rec.points;
    }
    std::string Saved() {
        EXPECT_TRUE(tools_.CloseProtocol());
        return ReadFile(path_).value_or("<missing>");
    }

    TempFolder folder_;
    std::string path_;
    ExportTools tools_;
};

TEST_F(ExportToolsTest, BasicDataCutsTextsAndKeepsThePluginDefaults) {
    Open(CrLf({"[BASIC]", "Result=3", "Component=" + std::string(70, 'c'),
               "Device=12345678901234567", "Family=621899", "ErrorCode=$2000000", "Zoom=1 2,5",
               "Curve=1 2 3 4 5 6 7 8", "UnitX=Meter", "[CHART]", "UnitY=kN"}));
    BasicDataRec rec;
    ASSERT_TRUE(tools_.ReadBasicData(rec));
    EXPECT_EQ(rec.result, 1);  // bit 0 only
    EXPECT_EQ(rec.component, std::string(63, 'c'));
    EXPECT_EQ(rec.device, "1234567890123");
    EXPECT_EQ(rec.family, "6218");
    EXPECT_EQ(rec.program, -1);
    EXPECT_EQ(rec.version, -1);
    EXPECT_EQ(rec.errorCode, 1 << 25);
    EXPECT_EQ(rec.zoom, (std::array<double, 4>{1, 2.5, 0, 0}));
    EXPECT_EQ(rec.curve[7], 8);
    EXPECT_EQ(rec.unitX, "Mete");
    EXPECT_EQ(rec.unitY, "kN");  // from CHART

    BasicDataRec full;
    ASSERT_TRUE(tools_.ReadBasicData(full, BasicReadRules{.cutTexts = false, .programDefault = 0}));
    EXPECT_EQ(full.component.size(), 70u);
    EXPECT_EQ(full.family, "621899");
    EXPECT_EQ(full.program, 0);
}

TEST_F(ExportToolsTest, ReadersAnswerFalseWithoutTheirSectionOrValue) {
    Open(
        CrLf({"[WINDOW]", "Window1=", "Window2=2 1 2 3 4 3 0 1", "Result2=2 1 1 2 3 4 5 6 7 8 9"}));
    BasicDataRec basics;
    WindowDefinitionRec definition;
    WindowResultRec result;
    ChartDataRec chart;
    EXPECT_FALSE(tools_.ReadBasicData(basics));
    EXPECT_FALSE(tools_.ReadChartData(chart, ChartMode::General));
    EXPECT_FALSE(tools_.ReadWindowDefinition(1, definition));  // empty value
    EXPECT_FALSE(tools_.ReadWindowResult(1, result));
    EXPECT_FALSE(tools_.ReadWindowDefinition(11, definition));
    ASSERT_TRUE(tools_.ReadWindowDefinition(2, definition));
    EXPECT_EQ(definition.style, 2);
    EXPECT_EQ(definition.yMax, 4);
    EXPECT_EQ(definition.exit, 0);
    EXPECT_FALSE(definition.positive);  // eighth token 1
    ASSERT_TRUE(tools_.ReadWindowResult(2, result));
    EXPECT_EQ(result.result, 1);
    EXPECT_EQ(result.entryX, 1);
    EXPECT_EQ(result.delta, 9);
}

TEST_F(ExportToolsTest, GeneralModeTakesTwentyPairsARowAndStopsAtTheFirstEmptyRow) {
    std::string row1;
    for (int i = 1; i <= 25; ++i)
        row1 += std::to_string(i) + " " + std::to_string(i) + " ";
    auto points = Curve(CrLf({"Param=0 0 1 1 0 0 3", "Row1=" + row1, "Row2=A B C", "Row4=1 1"}),
                        ChartMode::General);
    // No limit from the stored count (3); 20 pairs of Row1, one of Row2 (C has no partner).
    ASSERT_EQ(points.size(), 21u);
    EXPECT_EQ(points[19], (ChartPoint{0x20, 0x20}));
    EXPECT_EQ(points[20], (ChartPoint{10, 11}));
}

TEST_F(ExportToolsTest, GeneralModeEncodingsAndScaling) {
    struct Case {
        const char* chart;
        std::vector<ChartPoint> points;
    };
    const Case cases[] = {
        // Seven tokens: hexadecimal; both values are 16-bit numbers (FFF is 4095 here).
        {"Param=0 0 1 1 0 0 9\r\nRow1=8000 FFF FFFF 7FF\r\n", {{-32768, 4095}, {-1, 2047}}},
        // Scaling (raw + a) * b - c per axis.
        {"Param=1 2 0,5 0.25 1 2 9\r\nRow1=3 6\r\n", {{1, 0}}},
        // A row that begins with a blank yields nothing: the curve is empty.
        {"Param=0 0 1 1 0 0 9\r\nRow1= 1 2\r\n", {}},
        // Eleven tokens: the eleventh is the encoding; 0 or 5 give an empty curve, and so
        // does a presence token without the three that should follow it.
        {"Param=0 0 1 1 0 0 9 x 0 8000 0\r\nRow1=1 2\r\n", {}},
        {"Param=0 0 1 1 0 0 9 x 0 8000 5\r\nRow1=1 2\r\n", {}},
        {"Param=0 0 1 1 0 0 9 x\r\nRow1=1 2\r\n", {}},
        {"Param=0 0 1 1 0 0 9 x 0 8000 1\r\nRow1=1 2\r\n", {{1, 2}}},
        // Encoding 2: two digits each, least significant first, 12-bit values.
        {"Param=0 0 1 1 0 0 9 x 0 8000 2\r\nRow1=AAAA//8P\r\n", {{0, 0}, {-1, 1020}}},
        // Encoding 3: a group the row end cuts to one digit counts 0 (the viewer reads 1).
        {"Param=0 0 1 1 0 0 9 x 0 8000 3\r\nRow1=AAAAAB\r\n", {{0, 0}, {0, 0}}},
        // Encoding 4: three digits are the low 16 bits (//P is -1, AAQ is 65536 -> 0), a
        // group cut to two digits a 12-bit value.
        {"Param=0 0 1 1 0 0 9 x 0 8000 4\r\nRow1=//PAAQ///AB\r\n", {{-1, 0}, {-1, 64}}},
        // Without Param everything is 0: the points exist, scaled to the origin.
        {"Row1=5 5\r\n", {{0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Curve(c.chart, ChartMode::General), c.points) << c.chart;
}

TEST_F(ExportToolsTest, DigitRowsHoldTwentyPairsAtMost) {
    std::string row(2 * 25 * 2, 'B');  // encoding 2: 25 pairs of (65, 65)
    auto points = Curve("Param=0 0 1 1 0 0 9 x 0 8000 2\r\nRow1=" + row + "\r\nRow2=AAAA\r\n",
                        ChartMode::General);
    ASSERT_EQ(points.size(), 21u);
    EXPECT_EQ(points[0], (ChartPoint{65, 65}));
    EXPECT_EQ(points[20], (ChartPoint{0, 0}));
}

TEST(ChartReader, HexadecimalRowsReadLikeTheTokenCursorAndParseHex) {
    // The rows are read while they are scanned; the reference takes each token apart first.
    auto reference = [](std::string_view row) {
        std::vector<RawPair> pairs;
        PluginTokenCursor tokens(row);
        auto hex16 = [](std::string_view raw) {
            return static_cast<int32_t>(static_cast<int16_t>(ParseHex(raw) & 0xFFFF));
        };
        while (pairs.size() < kPairsPerRow) {
            std::string_view x = tokens.NextRaw();
            if (x.empty())
                break;
            std::string_view y = tokens.NextRaw();
            if (y.empty())
                break;
            pairs.push_back({hex16(x), hex16(y)});
        }
        return pairs;
    };
    std::mt19937 random(11);
    const std::string alphabet = "0123456789abcdefABCDEF       $$x_\t-+g";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<size_t> length(0, 60);
    for (int i = 0; i < 20000; ++i) {
        std::string row(length(random), ' ');
        for (char& c : row)
            c = alphabet[pick(random)];
        RawPair pairs[kPairsPerRow];
        const size_t count = DecodePluginRow(row, 1, pairs);
        ASSERT_EQ(std::vector<RawPair>(pairs, pairs + count), reference(row)) << '"' << row << '"';
    }
}

TEST_F(ExportToolsTest, ARepeatedRowOfALongSectionReadsAsTheFirst) {
    // A long damaged section: past the first few rows the section is looked up through an
    // index, and the first of a repeated row still wins, as the viewer reads it.
    std::vector<std::string> rows = {"Param=0 0 1 1 0 0 400"};
    for (int i = 1; i <= 40; ++i) {
        std::string row = "Row" + std::to_string(i) + "=";
        for (int k = 0; k < 10; ++k)
            row += std::to_string(i) + " " + std::to_string(i) + " ";
        rows.push_back(row);
    }
    for (ChartMode mode : {ChartMode::General, ChartMode::SampleLimited}) {
        const std::vector<ChartPoint> intact = Curve(CrLf(rows), mode);
        ASSERT_EQ(intact.size(), 400u);
        std::vector<std::string> damaged = rows;
        damaged.push_back("Row30=999 999");
        EXPECT_EQ(Curve(CrLf(damaged), mode), intact);
    }
}

TEST_F(ExportToolsTest, SampleLimitedModeReadsAFixedNumberOfRows) {
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "1 1 ";
    // 25 samples: rows 1 to 3 only, at most 25 points; the encoding token is ignored.
    auto points = Curve(CrLf({"Param=0 0 1 1 0 0 25 x 0 8000 2", "Row1=" + ten, "Row2=" + ten,
                              "Row3=" + ten, "Row4=7 7"}),
                        ChartMode::SampleLimited);
    EXPECT_EQ(points.size(), 25u);

    // A missing row does not end reading; a final x without y gives y 0.
    points = Curve(CrLf({"Param=0 0 1 1 0 0 25", "Row1=1 2 3", "Row3=5 6", "row3=9 9", "Row04=8 8",
                         "Row4=7 7"}),
                   ChartMode::SampleLimited);
    EXPECT_EQ(points, (std::vector<ChartPoint>{{1, 2}, {3, 0}, {5, 6}}));

    // Without Param the sample count is 0 and no row is read.
    ChartDataRec rec;
    Open("[CHART]\r\nRow1=1 1\r\n");
    ASSERT_TRUE(tools_.ReadChartData(rec, ChartMode::SampleLimited));
    EXPECT_EQ(rec.samples, 0);
    EXPECT_EQ(rec.Count(), 0);
}

TEST(PluginText, FixedPointRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    for (Case c : {Case{12.5, 6, "12.500000"}, Case{0.5, 0, "1"}, Case{2.5, 0, "3"},
                   Case{-2.5, 0, "-3"}, Case{0.125, 2, "0.13"}, Case{1.0 / 128, 6, "0.007813"},
                   Case{0.1 + 0.2, 1, "0.3"}, Case{2.675, 2, "2.67"},  // 2.67499999...
                   Case{-0.004, 2, "0.00"}, Case{1234567.0, 0, "1234567"}, Case{3.0, -2, "3"}}) {
        EXPECT_EQ(FixedPointText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

TEST(PluginText, TheQuickRouteGivesTheCorrectlyRoundedText) {
    // Away from exact halves every correct rounding agrees with to_chars.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 12);
    int quick = 0;
    for (int i = 0; i < 200000; ++i) {
        const double value = std::ldexp(mantissa(random), exponent(random));
        const int decimals = i % 16;
        char text[kQuickFixedPointCapacity];
        char* end = WriteFixedPointQuickly(text, value, decimals, '.');
        const double scaled = std::ldexp(value, decimals + 1);
        if (end == nullptr || (scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0))
            continue;
        ++quick;
        char expected[400];
        auto result = std::to_chars(expected, expected + sizeof expected, value,
                                    std::chars_format::fixed, decimals);
        std::string reference(expected, result.ptr);
        if (reference.find_first_not_of("-0.") == std::string::npos && reference[0] == '-')
            reference.erase(0, 1);
        ASSERT_EQ(std::string(text, end), reference) << value << " " << decimals;
    }
    EXPECT_GT(quick, 150000);
}

TEST(PluginText, SanitizeAndValueTexts) {
    EXPECT_EQ(SanitizeToken("  Ref. point "), "Ref._point");
    EXPECT_EQ(SanitizeToken("___"), "_");
    EXPECT_EQ(SanitizeToken(""), "_");
    EXPECT_EQ(SanitizeToken("\t_a b_\n"), "a_b");
    EXPECT_EQ(PluginValueText(3, -0.5, "N", "Force"), "3 -0.500000 N Force");
    EXPECT_EQ(PluginValueText(3, 12.5, "", "a  b"), "3 12.500000 _ a__b");
    EXPECT_EQ(PluginValueText(3, -1e-9, "mm", "x"), "3 0.000000 mm x");
    EXPECT_EQ(PluginValueText(1, int64_t{-42}, "s", "t"), "1 -42 s t");
    EXPECT_EQ(PluginValueText(4, std::string_view("two words"), "u", "l"), "4 two_words u l");
    EXPECT_EQ(PluginValueText(9, 1.5, "u", "l"), "9 0 u l");
    EXPECT_EQ(PluginValueText(3, 1.0, std::string(40, 'u'), "l"),
              "3 1.000000 " + std::string(31, 'u') + " l");
    EXPECT_EQ(PluginResultText(0, "Integral", ""), "0 Integral");
    EXPECT_EQ(PluginResultText(1, "My plug-in", "www.example.org"), "1 My_plug-in www.example.org");
}

TEST_F(ExportToolsTest, ResultSectionsFollowThePluginCount) {
    Open(CrLf({"; written by the device", "[BASIC]", "Result=0", "Plugins=3", "[PLUGIN3]",
               "Result=0 Other"}));
    tools_.WritePluginResult("Integral", 1, "");
    tools_.WritePluginValue(2, 3, 12.5, "N mm", "Upper limit");
    tools_.WritePluginResult("Second", 0, "link");
    tools_.WritePluginValue(1, 1, int64_t{7}, "", "count");
    EXPECT_EQ(Saved(),
              CrLf({"[BASIC]", "Result=2", "Plugins=5", "", "[PLUGIN3]", "Result=0 Other", "",
                    "[PLUGIN4]", "Result=1 Integral", "Value2=3 12.500000 N_mm Upper_limit", "",
                    "[PLUGIN5]", "Result=0 Second link", "Value1=1 7 _ count", ""}));
}

TEST_F(ExportToolsTest, ABadVerdictWithoutResultKeyMarksEveryBit) {
    Open(CrLf({"[BASIC]", "Component=A"}));
    tools_.WritePluginResult("Integral", 1, "");
    EXPECT_EQ(Saved(), CrLf({"[BASIC]", "Component=A", "Plugins=1", "Result=-1", "", "[PLUGIN1]",
                             "Result=1 Integral", ""}));
}

TEST_F(ExportToolsTest, AResultNeverOverwritesAnEarlierSection) {
    // The count says 0 but PLUGIN1 and PLUGIN2 exist: the new result goes to PLUGIN3.
    Open(CrLf({"[BASIC]", "Plugins=0", "[PLUGIN1]", "Result=0 A", "[PLUGIN2]", "Result=0 B"}));
    tools_.WritePluginResult("C", 0, "");
    EXPECT_EQ(Saved(), CrLf({"[BASIC]", "Plugins=3", "", "[PLUGIN1]", "Result=0 A", "", "[PLUGIN2]",
                             "Result=0 B", "", "[PLUGIN3]", "Result=0 C", ""}));
}

TEST_F(ExportToolsTest, NothingIsWrittenWithoutAResult) {
    const std::string content = "; comment\r\n[BASIC]\nResult=0\n";
    Open(content);
    tools_.WritePluginValue(1, 3, 1.0, "u", "l");  // no result in this call
    EXPECT_EQ(Saved(), content);

    // A file that does not exist stays missing, whatever is written.
    const std::string missing = folder_ / "missing.txt";
    EXPECT_FALSE(tools_.OpenProtocolForUpdate(missing));
    tools_.WritePluginResult("Integral", 1, "");
    EXPECT_TRUE(tools_.CloseProtocol());
    EXPECT_FALSE(test::fs::exists(missing));

    // A protocol opened for reading only is never written to.
    ASSERT_TRUE(tools_.OpenProtocol(path_));
    tools_.WritePluginResult("Integral", 1, "");
    EXPECT_FALSE(tools_.CloseProtocol());
    EXPECT_EQ(ReadFile(path_), content);
}

TEST_F(ExportToolsTest, RealsWithoutANumberFormAreNotWritten) {
    Open(CrLf({"[BASIC]", "Result=0"}));
    tools_.WritePluginResult("Integral", 1, "");
    tools_.WritePluginValue(1, 3, HUGE_VAL, "u", "a");
    tools_.WritePluginValue(2, 3, -HUGE_VAL, "u", "b");
    tools_.WritePluginValue(3, 3, std::nan(""), "u", "c");
    tools_.WritePluginValue(4, 3, -0.5, "u", "d");
    EXPECT_EQ(Saved(), CrLf({"[BASIC]", "Result=2", "Plugins=1", "", "[PLUGIN1]",
                             "Result=1 Integral", "Value4=3 -0.500000 u d", ""}));
}

TEST_F(ExportToolsTest, WritingBackKeepsThePermissions) {
    Open("[BASIC]\r\nResult=0\r\n");
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    tools_.WritePluginResult("Integral", 0, "");
    Saved();
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace scopra::plugin
