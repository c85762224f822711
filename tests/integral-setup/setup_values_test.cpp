/*
 * Tests the string layer between a ProtocolIni and the setup form. ReadSetupValues turns the
 * [GENERAL] names and the [DEFAULT] numbers into text in the caller's decimal format, with
 * defaults for missing keys. WriteSetupValues checks every number and writes both sections. It
 * returns nothing on success, or the first text it cannot read, in which case it writes nothing at
 * all. The written values are then read back through the plug-in's ReadIntegralSettings, to show
 * that both sides agree. The last test checks that a portable folder reads and writes Integral.ini
 * beside the program.
 */
#include "integral-setup/setup_values.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/integral/integral_settings.h"

namespace scopra::setup {
namespace {

TEST(SetupValues, ShortestTextInTheUsersFormat) {
    // Numbers get no trailing zeros, no exponent, and the sign is kept. For example, 0 becomes "0"
    // and -0.1 becomes "-0,1".
    EXPECT_EQ(FormatSettingsReal(1.5, ','), "1,5");
    EXPECT_EQ(FormatSettingsReal(1.5, '.'), "1.5");
    EXPECT_EQ(FormatSettingsReal(0, ','), "0");
    EXPECT_EQ(FormatSettingsReal(-0.1, ','), "-0,1");
    EXPECT_EQ(FormatSettingsReal(123456.789, ','), "123456,789");
}

TEST(SetupValues, DefaultsWithoutAFileAndBothSectionsWritten) {
    ProtocolIni ini;
    SetupValues v = ReadSetupValues(ini, ',');
    EXPECT_EQ(v.component, "*");
    EXPECT_EQ(v.minArea, "0");
    EXPECT_EQ(v.maxArea, "1");
    EXPECT_EQ(v.style, 0);
    EXPECT_EQ(v.offset, "0");
    EXPECT_EQ(v.minimumName, "Minimum");
    EXPECT_EQ(v.maximumName, "Maximum");
    EXPECT_EQ(v.areaName, "Curve area");
    EXPECT_EQ(v.referenceName, "Ref. point");
    EXPECT_EQ(v.widthName, "Width");
    // ASSERT_FALSE holds because an empty optional means success.
    ASSERT_FALSE(WriteSetupValues(ini, v, ','));
    // [GENERAL] comes before [DEFAULT], lines end in CRLF, and a blank line closes each section.
    EXPECT_EQ(ini.Serialize(),
              "[GENERAL]\r\nMinimum=Minimum\r\nMaximum=Maximum\r\nArea=Curve area\r\n"
              "Reference=Ref. point\r\nWidth=Width\r\n\r\n"
              "[DEFAULT]\r\nComponent=*\r\nMinArea=0\r\nMaxArea=1\r\nStyle=0\r\nOffset=0\r\n\r\n");
}

TEST(SetupValues, GermanCommaRoundTripsThroughThePlugin) {
    ProtocolIni ini;
    SetupValues v = ReadSetupValues(ini, ',');
    v.minArea = "1,5";
    // "2.25" is accepted although the separator is ',', and it is written back as "2,25".
    v.maxArea = "2.25";  // the form with a point is accepted as well
    v.offset = "-0,125";
    ASSERT_FALSE(WriteSetupValues(ini, v, ','));
    EXPECT_EQ(ini.ReadString("DEFAULT", "MinArea", ""), "1,5");
    EXPECT_EQ(ini.ReadString("DEFAULT", "MaxArea", ""), "2,25");
    // Reading with the same ',' separator, the plug-in gets the exact doubles 1.5, 2.25 and
    // -0.125.
    const integral::IntegralSettings read = integral::ReadIntegralSettings(ini, ',');
    EXPECT_EQ(read.minArea, 1.5);
    EXPECT_EQ(read.maxArea, 2.25);
    EXPECT_EQ(read.offset, -0.125);
    EXPECT_EQ(ReadSetupValues(ini, ',').minArea, "1,5");
}

TEST(SetupValues, StyleOutsideTheListIsNoSelectionAndWritesMinusOne) {
    ProtocolIni ini = ProtocolIni::FromBytes("[DEFAULT]\r\nStyle=9\r\n");
    SetupValues v = ReadSetupValues(ini, '.');
    // 9 is outside the style list, so it is read as -1 and written as -1.
    EXPECT_EQ(v.style, -1);
    ASSERT_FALSE(WriteSetupValues(ini, v, '.'));
    EXPECT_EQ(ini.ReadString("DEFAULT", "Style", ""), "-1");
    // The plug-in takes -1 as a reference of 0.
    EXPECT_EQ(integral::ReadIntegralSettings(ini, '.').style, -1);
}

TEST(SetupValues, ANonNumberWritesNothing) {
    // Each of these is refused: the empty text, letters, two commas, and "1.000,5", where the
    // point is not taken as a thousands separator.
    for (const char* bad : {"", "abc", "1,5,5", "1.000,5"}) {
        ProtocolIni ini = ProtocolIni::FromBytes("[DEFAULT]\r\nMinArea=3\r\n");
        SetupValues v = ReadSetupValues(ini, ',');
        // The component is changed too, but Modified() stays false. A refused number therefore
        // stops every key from being written, not only its own.
        v.component = "changed";
        v.offset = bad;
        // The returned text is exactly the refused input, ready for the form's message.
        EXPECT_EQ(WriteSetupValues(ini, v, ','), std::optional<std::string>(bad)) << bad;
        EXPECT_FALSE(ini.Modified()) << bad;
    }
}

TEST(SetupValues, UnknownKeysAndSectionsSurviveCommentsDoNot) {
    // After a rewrite, the unknown [OTHER] section and the unknown key Mine stay, in their old
    // order before MinArea. The comment line is dropped.
    ProtocolIni ini = ProtocolIni::FromBytes(
        "; a comment\r\n[OTHER]\r\nKeep=1\r\n[DEFAULT]\r\nMine=2\r\nMinArea=7\r\n");
    ASSERT_FALSE(WriteSetupValues(ini, ReadSetupValues(ini, '.'), '.'));
    const std::string text = ini.Serialize();
    EXPECT_NE(text.find("[OTHER]\r\nKeep=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Mine=2\r\nMinArea=7\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("comment"), std::string::npos);
}

TEST(SetupValues, APortableProgramFolderKeepsIntegralIniBesideTheProgram) {
    const std::string folder = ::testing::TempDir();
    // Given only the program folder, both the read order and the write target are the single file
    // beside it.
    const SettingsFiles files = SetupSettingsFiles(folder);
    const std::string beside = (std::filesystem::path(folder) / "Integral.ini").string();
    EXPECT_EQ(files.readOrder, std::vector<std::string>{beside});
    EXPECT_EQ(files.writeTo, beside);
}

}  // namespace
}  // namespace scopra::setup
