// The Excel library through its exported entry point, loaded with dlopen as the host loads
// it, and the Qt-free rules behind it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <scopra/plugin_contract.h>
#include "../util/file_size_limit.h"
#include "plugin_test_support.h"
#include "plugins/common/export_tools.h"
#include "plugins/common/fixed_point.h"
#include "plugins/excel/csv_export.h"
#include "plugins/excel/excel_settings.h"
#include "util/elf_sections.h"

namespace scopra::excel {
namespace {

using plugin::ChartDataRec;
using plugin::ChartMode;
using plugin::ExportTools;
using plugin::FixedPointText;
using test::CrLf;
using test::LoadedPlugin;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The expected CSV repeats this name whole, so the export must not cut a component at sixty-three
// characters.
const std::string kLongComponent =
    "Shaft 12 with a designation longer than sixty-three characters, kept whole";

// Traced through the first test: the Curve pairs give Last, xMax, yMin and yMax in that order, and
// "12,5" reads as 12.5. Time 800000000 prints 05/08/05 06:13:20, while a missing Time prints
// 01/01/80. Each WindowN lists style, X-Min, X-Max, Y-Min, Y-Max, entry, exit and direction. In
// Row1, 14 and 28 hex times the Param scales 0.5 and 0.25 give the point 10, 10, and FFFF reads as
// -1 for -0.5.
const std::string kProtocol = CrLf({
    "[BASIC]",
    "Result=1",
    "Presmon=0",
    "Time=800000000",
    "Component=" + kLongComponent,
    "Batch=B7",
    "Index=0042",
    "Device=4711",
    "Caption=Press 3",
    "Remark=first shift",
    "Curve=10.0 12.5 10 12,5 0 0 9.5 14.25",
    "UnitX=mm",
    "UnitY=N",
    "[WINDOW]",
    "Window1=1 1.0 2.0 3.0 4.0 0 1 0",
    "Result1=1 0 1.5 3.5 2.0 3.8 1.4 3.4 2.1 3.9 0",
    "Window2=2 5 6 7 8 2 3 1",
    "Result2=2 1 5.5 7.5 5.8 7.2 0 0 5.9 7.9 0.25",
    "Window3=5 9 10 11 12 4 0 0",
    "Result3=5 0 9.5 11.5 0 0 0 0 9.9 11.9 0",
    "Window4=7 1 1 1 1 0 0 0",
    "Window5=3 1 2 3 4 3 0 0",
    "Result5=3 1 1.5 3.5 2.0 3.8 1.4 3.4 2.1 3.9 0.75",
    "[CHART]",
    "Param=0 0 0.5 0.25 0 0 3 x 0 8000 2",
    "Row1=0 0 14 28 FFFF 10 1 1",
});

// The export always writes headings up to WINDOW 10, and a window with no WindowN line gets only
// its heading. This builds that tail from window `from` onward.
std::vector<std::string> EmptyWindows(int from) {
    std::vector<std::string> lines;
    for (int n = from; n <= 10; ++n) {
        lines.push_back("");
        lines.push_back("WINDOW " + std::to_string(n));
    }
    return lines;
}

// Joins the per-section blocks into one text with the same CrLf line endings the protocols use, so
// the whole CSV can be compared at once.
std::string Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return CrLf(lines);
}

// Each test gets a fresh temporary folder that holds the copied library, its settings, the
// protocols and every output. A directory listing can therefore see any stray file.
class ExcelPluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Dates in the C formats (month/day/year), read when the library is loaded.
        setenv("LC_ALL", "C", 1);
    }
    // Loads a copy of the built library, with `settings` as its Excel.ini when given.
    void Load(const std::optional<std::string>& settings = std::nullopt,
              const std::string& name = "Excel.dcp") {
        // Emplacing again unloads the earlier copy, so one test can reload with other settings.
        // With no settings, no ini file is written: the full-disk test finds only the library and
        // the two files it made.
        plugin_.emplace(test::PluginFolder() + "Excel.dcp", folder_, name, settings);
        ASSERT_TRUE(plugin_->Loaded());
        // Looks the entry up by its exported name, the same way the host finds it.
        export_ = plugin_->Entry<TarvexExportFunction>(kTarvexExportName);
        ASSERT_NE(export_, nullptr);
    }
    // The output is named after this path, so p.txt leads to p.csv next to it.
    std::string Protocol(const std::string& content, const std::string& name = "p.txt") {
        std::string path = folder_ / name;
        WriteFile(path, content);
        return path;
    }

    TempFolder folder_;
    std::optional<LoadedPlugin> plugin_;
    TarvexExportFunction export_ = nullptr;
};

// Only the plain export entry may be visible. The extended export, the setup entry and the marker
// section must all be absent.
TEST_F(ExcelPluginTest, ExportsOnlyTarvexExportAndCarriesNoMarker) {
    Load();
    EXPECT_EQ(plugin_->Entry<void*>(kTarvexExportExName), nullptr);
    EXPECT_EQ(plugin_->Entry<void*>(kTarvexSetupName), nullptr);
    EXPECT_FALSE(ReadElfSection(plugin_->Path(), kMarkerSectionName).has_value());
}

// The default settings are a comma between columns, a point in numbers, six decimals and the
// extension csv.
TEST_F(ExcelPluginTest, WritesTheCsvWithTheDefaultSettings) {
    Load();
    std::string path = Protocol(kProtocol);
    export_(path.c_str());
    std::string expected = Join({
        {"BASIC DATA",
         "Date:,05/08/05 06:13:20",
         "Device:,4711",
         "Caption:,Press 3",
         "Program:,0",
         "Remark:,first shift",
         "Component:," + kLongComponent,
         "Batch:,B7",
         "Serial:,0042",
         "Result:,OK",
         "Unit-X:,mm",
         "Unit-Y:,N",
         "",
         "CURVE DATA",
         "Last X:,10.000000",
         "Last Y:,12.500000",
         "xMax X:,10.000000",
         "xMax Y:,12.500000",
         "yMin X:,0.000000",
         "yMin Y:,0.000000",
         "yMax X:,9.500000",
         "yMax Y:,14.250000"},
        {"", "WINDOW 1", "Style:,Pass", "Direction:,Positive", "X-Min:,1.000000", "X-Max:,2.000000",
         "Y-Min:,3.000000", "Y-Max:,4.000000", "Entry:,Left", "Exit:,Right", "Result:,OK",
         "Min X:,1.400000", "Min Y:,3.400000", "Max X:,2.100000", "Max Y:,3.900000",
         "Entry X:,1.500000", "Entry Y:,3.500000", "Exit X:,2.000000", "Exit Y:,3.800000"},
        {"", "WINDOW 2", "Style:,Hysteresis", "Direction:,Negative", "X-Min:,5.000000",
         "X-Max:,6.000000", "Y-Min:,7.000000", "Y-Max:,8.000000", "Entry:,Top", "Exit:,Bottom",
         "Result:,Bad", "Delta:,0.250000", "Entry X:,5.500000", "Entry Y:,7.500000",
         "Exit X:,5.800000", "Exit Y:,7.200000"},
        // Block: no exit side, no minimum, no exit point.
        {"", "WINDOW 3", "Style:,Block", "Direction:,Positive", "X-Min:,9.000000",
         "X-Max:,10.000000", "Y-Min:,11.000000", "Y-Max:,12.000000", "Entry:,Don't care",
         "Result:,OK", "Max X:,9.900000", "Max Y:,11.900000", "Entry X:,9.500000",
         "Entry Y:,11.500000"},
        // A style without text after one with text; no result line without Result4.
        {"", "WINDOW 4", "Style:,", "Direction:,Positive", "X-Min:,1.000000", "X-Max:,1.000000",
         "Y-Min:,1.000000", "Y-Max:,1.000000", "Entry:,Left"},
        // Gradient: a delta like the hysteresis, and no minimum or maximum.
        {"", "WINDOW 5", "Style:,Gradient", "Direction:,Positive", "X-Min:,1.000000",
         "X-Max:,2.000000", "Y-Min:,3.000000", "Y-Max:,4.000000", "Entry:,Bottom", "Exit:,Left",
         "Result:,Bad", "Delta:,0.750000", "Entry X:,1.500000", "Entry Y:,3.500000",
         "Exit X:,2.000000", "Exit Y:,3.800000"},
        EmptyWindows(6),
        // Three samples: the fourth pair of the row is not taken.
        {"", "CHART DATA", "Samples:,3", "Recorded:,3", "Number:,X (mm):,Y (N):",
         "1,0.000000,0.000000", "2,10.000000,10.000000", "3,-0.500000,4.000000"},
    });
    EXPECT_EQ(ReadFile(folder_ / "p.csv"), expected);
    EXPECT_EQ(ReadFile(path), kProtocol);  // the protocol is only read
}

// 3b and 2c are hex for ";" and ",". Decimals=2 turns -0.125 into -0,13, so halves round away from
// zero. Units here come from the CHART section, and curve pairs that are missing print as zero.
TEST_F(ExcelPluginTest, WritesTheCsvWithChangedSettings) {
    Load(CrLf({"[SETTINGS]", "Extension=dat", "Column=3b", "Number=2c", "Decimals=2"}));
    std::string path = Protocol(CrLf({"[BASIC]", "Result=2", "Curve=12.5 -0.125", "[CHART]",
                                      "UnitX=mm", "UnitY=kN", "Param=0 0 1 1 0 0 1"}));
    export_(path.c_str());
    // No Presmon: the whole Result (2, a plug-in mark) has no text. The time is midnight.
    std::string expected = Join({
        {"BASIC DATA",
         "Date:;01/01/80",
         "Device:;",
         "Caption:;",
         "Program:;0",
         "Remark:;",
         "Component:;",
         "Batch:;",
         "Serial:;",
         "Result:;",
         "Unit-X:;mm",
         "Unit-Y:;kN",
         "",
         "CURVE DATA",
         "Last X:;12,50",
         "Last Y:;-0,13",
         "xMax X:;0,00",
         "xMax Y:;0,00",
         "yMin X:;0,00",
         "yMin Y:;0,00",
         "yMax X:;0,00",
         "yMax Y:;0,00"},
        EmptyWindows(1),
        {"", "CHART DATA", "Samples:;1", "Recorded:;0", "Number:;X (mm):;Y (kN):"},
    });
    // The extension setting replaces csv, so no p.csv may appear beside p.dat.
    EXPECT_EQ(ReadFile(folder_ / "p.dat"), expected);
    EXPECT_FALSE(test::fs::exists(folder_ / "p.csv"));
}

// Column=2c20 gives the two-character separator ", ". With no decimals, 12.5 gives 13, -0.5 gives
// -1 and 1.49 gives 1.
TEST_F(ExcelPluginTest, NoDecimalsAndSeveralSeparatorCharacters) {
    Load(CrLf({"[SETTINGS]", "Column=2c20", "Decimals=0"}));
    std::string path =
        Protocol(CrLf({"[BASIC]", "Result=1", "Curve=12.5 -0.5 1.49", "[CHART]", "Row1=1 1"}));
    export_(path.c_str());
    std::optional<std::string> csv = ReadFile(folder_ / "p.csv");
    ASSERT_TRUE(csv);
    // Result=1 without a Presmon line prints Bad, where the first test's Result=1 with Presmon=0
    // prints OK.
    EXPECT_NE(csv->find("\r\nResult:, Bad\r\n"), std::string::npos);
    EXPECT_NE(csv->find("\r\nLast X:, 13\r\nLast Y:, -1\r\nxMax X:, 1\r\n"), std::string::npos);
    // CHART without Param: no samples, no points, but the column heads.
    EXPECT_NE(csv->find("\r\nSamples:, 0\r\nRecorded:, 0\r\nNumber:, X ():, Y ():\r\n"),
              std::string::npos);
    // The last line also ends in CRLF.
    EXPECT_EQ(csv->substr(csv->size() - 2), "\r\n");
}

TEST_F(ExcelPluginTest, PointLinesAgreeWithTheCarefulRoundingForEveryNumberOfDecimals) {
    // Values on exact halves (0.125, 0.25, 0.5, 0.875), one that rounds to zero from below
    // (-0.125 without decimals), and values too large for the quick route at some or all
    // numbers of decimals.
    const std::string protocol =
        CrLf({"[BASIC]", "Result=0", "[CHART]", "Param=0 -1 0,125 1000000000000 0 0 10",
              "Row1=1 0 2 1 4 2 0 3 1 7FFF", "Row2=FFFF 1 7 8000 3 100"});
    const std::string path = Protocol(protocol);
    // Reads the same protocol through the shared tools in sample-limited mode. The expected points
    // then come from the same reading the export uses. Param asks for ten samples, but the rows
    // hold eight points.
    ExportTools tools;
    ASSERT_TRUE(tools.OpenProtocol(path));
    ChartDataRec chart;
    ASSERT_TRUE(tools.ReadChartData(chart, ChartMode::SampleLimited));
    tools.CloseProtocol();
    ASSERT_EQ(chart.Count(), 8);

    // Reloads the library once for each number of decimals, so every count from zero to
    // kMaxDecimals is checked against FixedPointText.
    for (int decimals = 0; decimals <= kMaxDecimals; ++decimals) {
        // Both separators as settings, one of two characters.
        Load(CrLf(
            {"[SETTINGS]", "Column=3b20", "Number=2c", "Decimals=" + std::to_string(decimals)}));
        export_(path.c_str());
        std::string expected = "Number:; X ():; Y ():\r\n";
        for (int i = 0; i < chart.Count(); ++i) {
            auto number = [&](double value) {
                std::string text = FixedPointText(value, decimals);
                std::replace(text.begin(), text.end(), '.', ',');
                return text;
            };
            expected += std::to_string(i + 1) + "; " + number(chart.points[i].x) + "; " +
                        number(chart.points[i].y) + "\r\n";
        }
        std::optional<std::string> csv = ReadFile(folder_ / "p.csv");
        ASSERT_TRUE(csv);
        // Checked first so that substr below cannot be asked for more than the file holds.
        ASSERT_GE(csv->size(), expected.size());
        // The point lines close the file, so only its tail is compared.
        EXPECT_EQ(csv->substr(csv->size() - expected.size()), expected) << decimals;
    }
}

// An extension of TXT would name the output p.TXT, a protocol's name. Nothing is written, and the
// protocol keeps its bytes.
TEST_F(ExcelPluginTest, SkipsProtocolsWithoutBasicAndNeverReplacesTheProtocol) {
    Load(CrLf({"[SETTINGS]", "Extension=TXT"}));
    std::string path = Protocol(kProtocol);
    export_(path.c_str());
    EXPECT_EQ(ReadFile(path), kProtocol);
    EXPECT_FALSE(test::fs::exists(folder_ / "p.TXT"));

    // An empty settings file gives the default settings.
    Load("");  // the default settings
    std::string noBasic = Protocol(CrLf({"[CHART]", "Row1=1 1"}), "nobasic.txt");
    export_(noBasic.c_str());
    // A missing file and a null path must both return without writing anything.
    export_((folder_ / "missing.txt").c_str());
    export_(nullptr);
    EXPECT_FALSE(test::fs::exists(folder_ / "nobasic.csv"));
    EXPECT_FALSE(test::fs::exists(folder_ / "missing.csv"));
}

TEST_F(ExcelPluginTest, NeverWritesThroughASymlinkNorOverAProtocol) {
    Load();
    // An output name that is a link to another protocol: the link is replaced by the CSV
    // file, the protocol it pointed to stays as it was.
    std::string victim = Protocol(kProtocol, "B.txt");
    // A link named like the coming output, pointing at another protocol.
    ASSERT_EQ(symlink("B.txt", (folder_ / "A~1.csv").c_str()), 0);
    export_(Protocol(kProtocol, "A~1.txt").c_str());
    EXPECT_EQ(ReadFile(victim), kProtocol);
    // symlink_status checks the name itself, so this proves the link was replaced by a regular
    // file rather than followed.
    EXPECT_TRUE(test::fs::is_regular_file(test::fs::symlink_status(folder_ / "A~1.csv")));
    // rfind from position 0 tests that the file starts with the BASIC heading.
    EXPECT_EQ(ReadFile(folder_ / "A~1.csv").value_or("").rfind("BASIC DATA\r\n", 0), 0u);

    // The extension "txt" in any case would turn another file's export into a protocol's name.
    for (const char* extension : {"txt", "TxT"}) {
        Load(CrLf({"[SETTINGS]", std::string("Extension=") + extension}));
        const std::string protocol = Protocol("[BASIC]\r\nResult=0\r\n", "A~1.txt");
        export_(Protocol(kProtocol, "A~1.bak").c_str());
        EXPECT_EQ(ReadFile(protocol), "[BASIC]\r\nResult=0\r\n") << extension;
    }
    EXPECT_FALSE(test::fs::exists(folder_ / "A~1.TxT"));
}

// The CSV for kProtocol is far longer than the 200-byte limit, so its write fails partway.
TEST_F(ExcelPluginTest, AFullDiskLeavesNoPartialOutput) {
    Load();
    std::string path = Protocol(kProtocol);
    WriteFile(folder_ / "p.csv", "the last export");
    // Writing beyond the limit fails as on a full disk (the signal that would end the
    // process is ignored, as a full disk sends none).
    test::FileSizeLimit limit(200);
    ASSERT_TRUE(limit.Active());
    export_(path.c_str());
    // Lifted before the checks, so the reads and the listing run without the limit.
    limit.Lift();
    // The earlier output survives whole, and the listing shows no half-written or temporary file
    // left beside it.
    EXPECT_EQ(ReadFile(folder_ / "p.csv"), "the last export");
    std::vector<std::string> names;
    for (const auto& entry : test::fs::directory_iterator(folder_.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Excel.dcp", "p.csv", "p.txt"}));
}

TEST_F(ExcelPluginTest, ExportingAgainReplacesTheOutput) {
    Load();
    std::string path = Protocol(kProtocol);
    export_(path.c_str());
    std::optional<std::string> first = ReadFile(folder_ / "p.csv");
    ASSERT_TRUE(first);
    // This filler is longer than the real output. A rewrite that kept the old length would leave
    // x's at the end.
    WriteFile(folder_ / "p.csv", std::string(100000, 'x'));
    export_(path.c_str());
    // A third export shows that repeating is stable.
    export_(path.c_str());
    EXPECT_EQ(ReadFile(folder_ / "p.csv"), first);
}

TEST_F(ExcelPluginTest, ARenamedLibraryReadsTheSettingsOfItsNewName) {
    // This Excel.ini must be ignored, because the library now answers to Tabelle.dcp.
    WriteFile(folder_ / "Excel.ini", CrLf({"[SETTINGS]", "Extension=old"}));
    Load(CrLf({"[SETTINGS]", "Extension=new"}), "Tabelle.dcp");
    export_(Protocol(kProtocol).c_str());
    EXPECT_TRUE(test::fs::exists(folder_ / "p.new"));
    EXPECT_FALSE(test::fs::exists(folder_ / "p.old"));
}

TEST(ExcelSettings, HexadecimalSettings) {
    struct Case {
        const char* setting;
        const char* text;
    };
    // Hex digits are read in pairs, in either case. A lone trailing digit is dropped, so "2c2"
    // gives ",", and a single digit gives nothing. The other entries fix what stray characters
    // give.
    for (Case c :
         {Case{"2c", ","}, Case{"2c20", ", "}, Case{"3B", ";"}, Case{"2", ""}, Case{"", ""},
          Case{"z2-e!", "."}, Case{"2c2", ","}, Case{"\x02\x0c", ","}, Case{"09", "\t"}}) {
        EXPECT_EQ(HexSettingText(c.setting), c.text) << c.setting;
    }
    // A negative Decimals is raised to 0, and an over-long Extension is cut to kSettingTextLimit.
    // Column and Number are missing, so they keep their defaults.
    ProtocolIni ini = ProtocolIni::FromBytes(
        "[SETTINGS]\nDecimals=-3\nExtension=" + std::string(300, 'e') + "\n");
    ExcelSettings settings = ReadExcelSettings(ini);
    EXPECT_EQ(settings.decimals, 0);
    EXPECT_EQ(settings.extension.size(), kSettingTextLimit);
    EXPECT_EQ(settings.column, ",");
    EXPECT_EQ(settings.number, ".");
}

TEST(ExcelSettings, OutputPaths) {
    struct Case {
        const char* protocol;
        const char* extension;
        std::optional<std::string> output;
    };
    // Only the text after the last dot in the file name is replaced: a name without a dot gets one
    // added, and a dot in the folder name is left alone. An empty extension leaves the dot, as in
    // p.a. An extension holding a path is refused, and so is one that ends in txt in any case,
    // because it would give a protocol's name.
    for (const Case& c : {
             Case{"/d/p.txt", "csv", "/d/p.csv"},
             Case{"/d/p", "csv", "/d/p.csv"},
             Case{"/d.x/p", "csv", "/d.x/p.csv"},
             Case{"/d/p.a.txt", "", "/d/p.a."},
             Case{"/d/p.txt", "Txt", std::nullopt},
             Case{"/d/p.txt", "../x", std::nullopt},
             // Never a protocol's name, whatever the protocol's own extension.
             Case{"/d/A~1.bak", "txt", std::nullopt},
             Case{"/d/A~1", "TXT", std::nullopt},
             Case{"/d/p.bak", "old.Txt", std::nullopt},
             Case{"/d/p.bak", "txt.csv", "/d/p.txt.csv"},
         }) {
        EXPECT_EQ(CsvOutputPath(c.protocol, c.extension), c.output) << c.protocol;
    }
}

}  // namespace
}  // namespace scopra::excel
