// The Integral library through its exported entry points, loaded with dlopen as the host
// loads it, and the Qt-free rules behind it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <scopra/plugin_contract.h>
#include "plugin_test_support.h"
#include "plugins/integral/integral_judge.h"
#include "plugins/integral/integral_settings.h"
#include "util/elf_sections.h"
#include "util/version_info.h"

namespace scopra::integral {
namespace {

using test::CrLf;
using test::LoadedPlugin;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// A straight line from (0, 0) to (10, 2): area 10 and width 10 against the level 0.
const std::string kLine =
    CrLf({"; written by the device", "[BASIC]", "Result=0", "Component=Shaft 12", "UnitX=mm",
          "UnitY=N", "Curve=10 2 10 2 0 0 10 2", "[CHART]", "Param=0 0 1 1 0 0 2", "Row1=0 0 A 2",
          "[SECURITY]", "Checksum=12345"});

// A protocol with `basic` lines and a chart with `row`.
std::string Protocol(const std::vector<std::string>& basic, const std::string& row,
                     const std::string& param = "0 0 1 1 0 0 99") {
    // The default Param has offsets 0, factors 1 and subtrahends 0 for both axes, with a count of
    // 99, so raw row values come through unscaled.
    std::vector<std::string> lines = {"[BASIC]"};
    lines.insert(lines.end(), basic.begin(), basic.end());
    lines.push_back("[CHART]");
    lines.push_back("Param=" + param);
    // With an empty `row` the chart has a Param line but no Row1, which gives the "no points"
    // case.
    if (!row.empty())
        lines.push_back("Row1=" + row);
    return CrLf(lines);
}

class IntegralPluginTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }

    // Each call replaces the loaded library. The file copied is always Integral.so, but `name` is
    // the name the copy carries in folder_. `settings`, when given, is handed on to LoadedPlugin.
    void Load(const std::optional<std::string>& settings = std::nullopt,
              const std::string& name = "Integral.so") {
        plugin_.emplace(test::PluginFolder() + "Integral.so", folder_, name, settings);
        ASSERT_TRUE(plugin_->Loaded());
        // From the calls below, TarvexExport takes only a path, TarvexExportEx a path, an output
        // directory and an integer, and TarvexSetup nothing.
        export_ = plugin_->Entry<TarvexExportFunction>(kTarvexExportName);
        exportEx_ = plugin_->Entry<TarvexExportExFunction>(kTarvexExportExName);
        setup_ = plugin_->Entry<TarvexSetupFunction>(kTarvexSetupName);
        ASSERT_TRUE(export_ && exportEx_ && setup_);
    }
    // Judges `content` through TarvexExportEx and returns the file afterwards.
    std::string Judge(const std::string& content, const char* outputDirectory = nullptr) {
        // Every call writes the same p.txt afresh, so consecutive calls never see each other's
        // results.
        std::string path = folder_ / "p.txt";
        WriteFile(path, content);
        // 0 is expected even when the library leaves the protocol alone.
        EXPECT_EQ(exportEx_(path.c_str(), outputDirectory, 0), 0);
        // "<missing>" makes a deleted file show up as a mismatch instead of an empty text.
        return ReadFile(path).value_or("<missing>");
    }
    // The lines of section PLUGIN<n> after judging `content`.
    std::string PluginSection(const std::string& content, int n = 1) {
        std::string judged = Judge(content);
        std::string header = "[PLUGIN" + std::to_string(n) + "]\r\n";
        // Only the first matching header is found; n = 2 looks for PLUGIN2.
        size_t start = judged.find(header);
        if (start == std::string::npos)
            return "<none>";
        start += header.size();
        // The section ends at the first blank line, and + 2 keeps its last CRLF, so the result
        // compares directly with a CrLf list. Without a blank line, npos + 2 wraps to 1, the
        // length wraps to a huge count, and substr returns the rest of the file.
        return judged.substr(start, judged.find("\r\n\r\n", start) + 2 - start);
    }

    TempFolder folder_;
    std::optional<LoadedPlugin> plugin_;
    TarvexExportFunction export_ = nullptr;
    TarvexExportExFunction exportEx_ = nullptr;
    TarvexSetupFunction setup_ = nullptr;
};

TEST_F(IntegralPluginTest, CarriesTheMarkerWithFlagsSevenAndAVersion) {
    const std::string file = test::PluginFolder() + "Integral.so";
    // The marker section is 42 bytes: two flag bytes with the low byte first, six zero bytes, the
    // maker name and a closing zero.
    std::optional<std::vector<uint8_t>> marker = ReadElfSection(file, kMarkerSectionName);
    ASSERT_TRUE(marker);
    ASSERT_EQ(marker->size(), 42u);
    EXPECT_EQ((*marker)[0] | ((*marker)[1] << 8), kCanExport | kHasSetup | kChangesProtocols);
    EXPECT_EQ(std::vector<uint8_t>(marker->begin() + 2, marker->begin() + 8),
              std::vector<uint8_t>(6, 0));
    EXPECT_EQ(std::string(marker->begin() + 8, marker->end() - 1), kMakerName);
    EXPECT_EQ(marker->back(), 0);
    // Version information must also be readable from the same file.
    EXPECT_TRUE(ReadVersionInfo(file).has_value());
}

TEST_F(IntegralPluginTest, WritesTheResultIntoTheProtocol) {
    // Default limits are 0 and 1 with level 0. Row1 reaches X 10 (A is hexadecimal), so the area
    // is 10 × 2 / 2 = 10, above 1, and the verdict is 1. Value4 is never written.
    Load();
    // Judged 1 (area 10 above 1): Plugins, the mark in Result and a new section; comment
    // lines are not written again; the checksum stays as it was.
    EXPECT_EQ(Judge(kLine), CrLf({"[BASIC]",
                                  "Result=2",
                                  "Component=Shaft 12",
                                  "UnitX=mm",
                                  "UnitY=N",
                                  "Curve=10 2 10 2 0 0 10 2",
                                  "Plugins=1",
                                  "",
                                  "[CHART]",
                                  "Param=0 0 1 1 0 0 2",
                                  "Row1=0 0 A 2",
                                  "",
                                  "[SECURITY]",
                                  "Checksum=12345",
                                  "",
                                  "[PLUGIN1]",
                                  "Result=1 Integral www.ostrak.example",
                                  "Value1=3 0.000000 N\xB7mm Minimum",
                                  "Value2=3 1.000000 N\xB7mm Maximum",
                                  "Value3=3 10.000000 N\xB7mm Curve_area",
                                  "Value5=3 0.000000 N Ref._point",
                                  "Value6=3 10.000000 mm Width",
                                  ""}));
}

TEST_F(IntegralPluginTest, JudgesAreasByTheLimits) {
    Load();
    struct Case {
        const char* what;
        std::string protocol;
        std::string section;
    };
    const std::vector<std::string> units = {"Component=X", "UnitX=mm", "UnitY=N"};
    // 0 0 1 1 gives 1 × 1 / 2 = 0.5, inside. A single point has width 0 and area 0. Going to X 10
    // and back at Y 1 counts both legs, giving width and area 20. An area of exactly 1 is still in
    // order. Units are cut to four characters, so Meter becomes Mete.
    const Case cases[] = {
        {"area 0.5 in order", Protocol(units, "0 0 1 1"),
         CrLf({"Result=0 Integral www.ostrak.example", "Value1=3 0.000000 N\xB7mm Minimum",
               "Value2=3 1.000000 N\xB7mm Maximum", "Value3=3 0.500000 N\xB7mm Curve_area",
               "Value5=3 0.000000 N Ref._point", "Value6=3 1.000000 mm Width"})},
        {"one point", Protocol(units, "5 5"),
         CrLf({"Result=0 Integral www.ostrak.example", "Value1=3 0.000000 N\xB7mm Minimum",
               "Value2=3 1.000000 N\xB7mm Maximum", "Value3=3 0.000000 N\xB7mm Curve_area",
               "Value5=3 0.000000 N Ref._point", "Value6=3 0.000000 mm Width"})},
        {"no points", Protocol({"UnitX=mm", "UnitY=mm"}, ""),
         CrLf({"Result=0 Integral www.ostrak.example", "Value1=3 0.000000 mm\xB2 Minimum",
               "Value2=3 1.000000 mm\xB2 Maximum", "Value3=3 0.000000 mm\xB2 Curve_area",
               "Value5=3 0.000000 mm Ref._point", "Value6=3 0.000000 mm Width"})},
        {"there and back at Y 1", Protocol({"UnitX=Meter", "UnitY=N"}, "0 1 A 1 0 1"),
         CrLf({"Result=1 Integral www.ostrak.example", "Value1=3 0.000000 N\xB7Mete Minimum",
               "Value2=3 1.000000 N\xB7Mete Maximum", "Value3=3 20.000000 N\xB7Mete Curve_area",
               "Value5=3 0.000000 N Ref._point", "Value6=3 20.000000 Mete Width"})},
        {"area exactly at the upper limit", Protocol(units, "0 0 1 2"),
         CrLf({"Result=0 Integral www.ostrak.example", "Value1=3 0.000000 N\xB7mm Minimum",
               "Value2=3 1.000000 N\xB7mm Maximum", "Value3=3 1.000000 N\xB7mm Curve_area",
               "Value5=3 0.000000 N Ref._point", "Value6=3 1.000000 mm Width"})},
    };
    // Each case is judged from a fresh p.txt through PluginSection.
    for (const Case& c : cases)
        EXPECT_EQ(PluginSection(c.protocol), c.section) << c.what;
}

TEST_F(IntegralPluginTest, SkippedProtocolsStayByteIdentical) {
    // With the mask S?aft 2*, Shaft 21 is judged and Shaft 12 is not. Each protocol below must
    // still come back unchanged: no BASIC, ErrorCode 1 << 25, Errorcode -1, another component, no
    // CHART lines or an empty file.
    Load(CrLf({"[DEFAULT]", "Component=S?aft 2*"}));
    const std::string cases[] = {
        "; no BASIC\n[CHART]\nParam=0 0 1 1 0 0 2\nRow1=0 0 1 1\n",
        "[BASIC]\nComponent=Shaft 21\nErrorCode=33554432\n[CHART]\nRow1=0 0 1 1\n",
        "[BASIC]\nComponent=Shaft 21\nErrorcode=-1\n[CHART]\nRow1=0 0 1 1\n",
        "[BASIC]\nComponent=Shaft 12\n[CHART]\nRow1=0 0 1 1\n",  // another component
        "[BASIC]\nComponent=Shaft 21\n\n[CHART]\n",              // no CHART lines
        "",
    };
    for (const std::string& content : cases)
        EXPECT_EQ(Judge(content), content) << content;

    // A path that does not exist and a null path must neither crash nor create a file.
    std::string missing = folder_ / "missing.txt";
    export_(missing.c_str());
    export_(nullptr);
    EXPECT_FALSE(test::fs::exists(missing));
}

TEST_F(IntegralPluginTest, JudgingTwiceAddsASecondSectionAndKeepsTheMark) {
    // MaxArea 5 judges kLine's area of 10 as 1. The edited row ends at X 1, so the second area is
    // 1 × 2 / 2 = 1, judged 0.
    Load(CrLf({"[DEFAULT]", "Component=shaft*", "MaxArea=5"}));
    std::string path = folder_ / "p.txt";
    WriteFile(path, kLine);  // area 10: not in order
    export_(path.c_str());
    std::string once = ReadFile(path).value_or("");
    WriteFile(path, [&] {
        // Make the second judgement good: the line now ends at (1, 2), area 1.
        std::string text = once;
        // Only the 12 characters of the row change, so the first judgement's Result=2 and PLUGIN1
        // stay in the text judged again.
        text.replace(text.find("Row1=0 0 A 2"), 12, "Row1=0 0 1 2");
        return text;
    }());
    export_(path.c_str());
    std::string twice = ReadFile(path).value_or("");
    // The good second verdict does not clear the mark the first one set.
    EXPECT_NE(twice.find("\r\nResult=2\r\n"), std::string::npos);  // the mark stays
    EXPECT_NE(twice.find("\r\nPlugins=2\r\n"), std::string::npos);
    EXPECT_NE(twice.find("[PLUGIN1]\r\nResult=1 Integral"), std::string::npos);
    EXPECT_NE(twice.find("[PLUGIN2]\r\nResult=0 Integral"), std::string::npos);
}

TEST_F(IntegralPluginTest, SettingsChangeLabelsReferenceAndLimits) {
    // Style 4 takes the eighth Curve value, 2, plus Offset 0.5, giving 2.5. MaxArea is read
    // despite its blanks, so −15 lies in [−20, −10] and is judged 0. Labels replace Minimum and
    // the area name, and blanks become underscores.
    Load(CrLf({"[GENERAL]", "Minimum=Lower limit", "Area=Fläche", "[DEFAULT]", "Component=shaft*",
               "MinArea=-20", "MaxArea= -10 ", "Style=4", "Offset=0.5"}));
    // Reference: largest Y of the header (2) plus 0.5; area (1 - 2.5) * 10 = -15.
    EXPECT_EQ(
        PluginSection(kLine),
        CrLf({"Result=0 Integral www.ostrak.example", "Value1=3 -20.000000 N\xB7mm Lower_limit",
              "Value2=3 -10.000000 N\xB7mm Maximum", "Value3=3 -15.000000 N\xB7mm Fläche",
              "Value5=3 2.500000 N Ref._point", "Value6=3 10.000000 mm Width"}));
}

TEST_F(IntegralPluginTest, TheOutputDirectoryChangesNothing) {
    Load();
    // The folder as output directory, a null directory and TarvexExport must all leave the same
    // file.
    std::string withDirectory = Judge(kLine, folder_.Path().c_str());
    std::string without = Judge(kLine);
    EXPECT_EQ(withDirectory, without);
    std::string path = folder_ / "p.txt";
    WriteFile(path, kLine);
    export_(path.c_str());
    EXPECT_EQ(ReadFile(path), without);
}

TEST_F(IntegralPluginTest, ARenamedLibraryReadsItsOwnSettingsButStartsTheSameSetup) {
    // Integral.ini with MaxArea 100 lies in the folder, yet the copy named Judge.so must judge
    // with the 2 handed to Load.
    WriteFile(folder_ / "Integral.ini", CrLf({"[DEFAULT]", "MaxArea=100"}));
    Load(CrLf({"[DEFAULT]", "MaxArea=2"}), "Judge.so");
    EXPECT_NE(PluginSection(kLine).find("Value2=3 2.000000"), std::string::npos);

    // setup_ answers 0 whether or not a Setup program is there.
    EXPECT_EQ(setup_(), 0);  // no Setup beside the library: nothing starts
    const std::string setup = folder_ / "Setup";
    // The script writes its arguments in brackets to setup-ran.txt beside itself. WaitForFile
    // allows for the file appearing only after setup_ returns.
    WriteFile(setup, "#!/bin/sh\necho \"[$*]\" > \"$(dirname \"$0\")/setup-ran.txt\"\n");
    ASSERT_EQ(chmod(setup.c_str(), 0755), 0);
    EXPECT_EQ(setup_(), 0);
    EXPECT_EQ(test::WaitForFile(folder_ / "setup-ran.txt"), "[]\n");  // no arguments
}

TEST_F(IntegralPluginTest, APortableFolderReadsTheFileBesideTheLibraryOnly) {
    // The user's own file counts for an installed program only.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    std::filesystem::create_directories(folder_ / "config/Scopra");
    // The user file says MaxArea 100, but the judged upper limit must still be 2, the value from
    // the settings beside the library.
    WriteFile(folder_ / "config/Scopra/Integral.ini", CrLf({"[DEFAULT]", "MaxArea=100"}));
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    Load(CrLf({"[DEFAULT]", "MaxArea=2"}));
    if (saved) {
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_NE(PluginSection(kLine).find("Value2=3 2.000000"), std::string::npos);
}

TEST(IntegralRules, SettingsReals) {
    struct Case {
        const char* text;
        char point;
        std::optional<double> value;
    };
    // `point` is the decimal mark, and '.' is also accepted when it is ','. A comma with '.'
    // fails, as do group separators. Surrounding blanks and an exponent are accepted; NaN and
    // trailing text are rejected.
    for (const Case& c : {Case{"1,5", ',', 1.5}, Case{"1.5", ',', 1.5}, Case{"1.5", '.', 1.5},
                          Case{" -2 ", '.', -2.0}, Case{"+3", '.', 3.0}, Case{"1e3", '.', 1000.0},
                          Case{"1,5", '.', std::nullopt}, Case{"1.000,5", ',', std::nullopt},
                          Case{"", '.', std::nullopt}, Case{"abc", '.', std::nullopt},
                          Case{"nan", '.', std::nullopt}, Case{"2x", '.', std::nullopt}}) {
        EXPECT_EQ(ParseSettingsReal(c.text, c.point), c.value) << c.text;
    }
    // Unreadable MinArea falls back to 0, and 2,5 with ',' gives 2.5. Missing keys keep the
    // defaults: mask "*" and label "Curve area".
    IntegralSettings s = ReadIntegralSettings(
        ProtocolIni::FromBytes("[DEFAULT]\nMinArea=x\nMaxArea=2,5\nStyle=9\n"), ',');
    EXPECT_EQ(s.minArea, 0);
    EXPECT_EQ(s.maxArea, 2.5);
    EXPECT_EQ(s.componentMask, "*");
    EXPECT_EQ(s.areaLabel, "Curve area");

    plugin::BasicDataRec basics;
    basics.curve = {1, 2, 3, 4, 5, 6, 7, 8};
    s.offset = 0.5;
    // Styles 1 to 4 take curve[1], [3], [5] and [7] plus the offset. Style 0 and the unknown
    // styles 9 and −1 take the offset alone.
    for (auto [style, level] :
         {std::pair{0, 0.5}, {1, 2.5}, {2, 4.5}, {3, 6.5}, {4, 8.5}, {9, 0.5}, {-1, 0.5}}) {
        s.style = style;
        EXPECT_EQ(ReferenceLevel(basics, s), level) << style;
    }
    // Equal units give a single form. Different units put the Y unit first, and the comparison is
    // case-sensitive, so MM and mm count as different.
    EXPECT_EQ(AreaUnit("mm", "mm"), "mm\xB2");
    EXPECT_EQ(AreaUnit("mm", "N"), "N\xB7mm");
    EXPECT_EQ(AreaUnit("MM", "mm"), "mm\xB7MM");
    // A NaN area is judged 1, not in order.
    EXPECT_EQ(AreaVerdict(std::nan(""), s), 1);
}

}  // namespace
}  // namespace scopra::integral
