/*
 * Checks how settings are read from and written to the INI form that ProtocolIni holds. This
 * covers defaults that depend on the system language, values that fall back when out of range,
 * foreign keys that are preserved and Windows-1252 text. It then checks how ApplySettings derives
 * the values the program uses, and how SaveSettingsFile replaces the file on disk. ReadText lets
 * each test read back whatever Serialize wrote. The last test works in a temporary folder and
 * relies on POSIX chmod, stat and a file size limit helper.
 */
#include "frame/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../util/file_size_limit.h"
#include "protocol/protocol_ini.h"
#include "util/number_format.h"
#include "util/paths.h"

namespace scopra {
namespace {

// Wraps the text in a ProtocolIni and reads it for a German system unless another system language
// is given.
SettingsValues ReadText(std::string text, int systemLanguage = kGerman) {
    return ReadSettings(ProtocolIni::FromBytes(std::move(text)), systemLanguage);
}

// An empty file gives all defaults, and they equal DefaultSettings for the same system language.
TEST(Settings, FirstStartOnAGermanSystem) {
    SettingsValues v = ReadText("");
    EXPECT_EQ(v.language, kGerman);
    EXPECT_EQ(v.help, kGerman);
    EXPECT_EQ(v.precision, 6);  // "6 Stellen"
    EXPECT_FALSE(v.adapt);
    EXPECT_EQ(v.digits, 6);
    EXPECT_EQ(v.decimal, 1);  // ","
    EXPECT_EQ(v.position, 0);
    EXPECT_FALSE(v.modeless);
    EXPECT_EQ(v.dataDirectory, "./Data");
    EXPECT_EQ(v.pluginDirectory, "./Plug-In");
    EXPECT_EQ(v.good1, 0x008000u);
    EXPECT_EQ(v.bad1, 0x0000FFu);
    EXPECT_EQ(v.good2, 0x808080u);
    EXPECT_EQ(v.bad2, 0x808080u);
    EXPECT_EQ(v.compare, 0);
    EXPECT_TRUE(v.userName.empty() && v.company.empty() && v.logo.empty() && v.copyright.empty());
    EXPECT_EQ(v, DefaultSettings(kGerman));
}

// The default decimal character follows the language: 0 for English, 1 for French and German.
TEST(Settings, FirstStartOnAnEnglishOrFrenchSystem) {
    SettingsValues english = ReadText("", kEnglish);
    EXPECT_EQ(english.language, kEnglish);
    EXPECT_EQ(english.help, kEnglish);
    EXPECT_EQ(english.decimal, 0);
    SettingsValues french = ReadText("", kFrench);
    EXPECT_EQ(french.language, kFrench);
    EXPECT_EQ(french.decimal, 1);
}

// Section names match regardless of case, Good1 in hexadecimal and Bad1 in decimal give the same
// colour, and $1 and 7 both count as true.
TEST(Settings, ValuesAndTheirDefaults) {
    SettingsValues v = ReadText(
        "[international]\r\nlanguage=1\r\nPrecision=-2\r\nAdapt=$1\r\nDigits=abc\r\n"
        "[COLOR]\r\nGood1=0xFF0000\r\nBad1=16711680\r\n"
        "[GENERAL]\r\nPosition=2\r\nModeless=7\r\n");
    EXPECT_EQ(v.language, kEnglish);
    EXPECT_EQ(v.help, kEnglish);  // Help follows the language read
    EXPECT_EQ(v.decimal, 0);      // and so does the decimal character
    EXPECT_EQ(v.precision, -2);   // "2 oder weniger Stellen"
    EXPECT_TRUE(v.adapt);
    EXPECT_EQ(v.digits, 6);  // malformed: the default
    EXPECT_EQ(v.good1, 0xFF0000u);
    EXPECT_EQ(v.bad1, 0xFF0000u);
    EXPECT_EQ(v.position, 2);
    EXPECT_TRUE(v.modeless);
}

// Every value here is outside what the reader accepts. The language falls back to the Italian
// system, help and decimal follow it, precision and digits fall back to 6, and position to 0.
TEST(Settings, ValuesOutsideTheirListsTakeTheDefault) {
    SettingsValues v = ReadText(
        "[INTERNATIONAL]\r\nLanguage=9\r\nHelp=-1\r\nPrecision=7\r\nDigits=11\r\nDecimal=2\r\n"
        "[GENERAL]\r\nPosition=3\r\n",
        kItalian);
    EXPECT_EQ(v.language, kItalian);
    EXPECT_EQ(v.help, kItalian);
    EXPECT_EQ(v.precision, 6);
    EXPECT_EQ(v.digits, 6);
    EXPECT_EQ(v.decimal, 1);
    EXPECT_EQ(v.position, 0);
}

TEST(Settings, WrittenValuesReadBackAndForeignKeysSurvive) {
    ProtocolIni ini =
        ProtocolIni::FromBytes("[DATA]\r\nCompare=1\r\nNote=by hand\r\n[OTHER]\r\nKey=kept\r\n");
    SettingsValues v = DefaultSettings(kGerman);
    v.language = kCzech;
    v.help = kEnglish;
    v.precision = -3;
    v.adapt = true;
    v.digits = 9;
    v.decimal = 0;
    v.position = 1;
    v.modeless = true;
    v.dataDirectory = "/srv/daten/2004";
    v.compare = 0;  // the dialog never writes Compare
    v.pluginDirectory = "../Plug-In";
    v.good1 = 0x123456;
    v.userName = "Meier, Hans";
    v.company = "Präzision \"Nord\" GmbH";
    v.logo = "/home/u/logo.png";
    v.copyright = "© Präzision Nord";
    // WriteSettings changes only its own keys in the existing ini, so Compare, Note and the whole
    // OTHER section stay.
    WriteSettings(ini, v);
    std::string text = ini.Serialize();
    EXPECT_NE(text.find("Compare=1"), std::string::npos);
    EXPECT_NE(text.find("Note=by hand"), std::string::npos);
    EXPECT_NE(text.find("Key=kept"), std::string::npos);
    EXPECT_EQ(text.find("Meier"), std::string::npos);  // the user information is scrambled
    EXPECT_NE(text.find("Copyright=\xA9 Pr\xE4zision Nord"), std::string::npos);  // Windows-1252

    // Compare is read back as 1 from the kept DATA key, so it is reset before the rest is compared
    // with what was written.
    SettingsValues back = ReadText(text);
    EXPECT_EQ(back.compare, 1);
    back.compare = 0;
    EXPECT_EQ(back, v);
}

// ř and í have no Windows-1252 form, and the names still read back unchanged.
TEST(Settings, TextsWithoutAWindows1252FormSurvive) {
    ProtocolIni ini;
    SettingsValues v = DefaultSettings(kCzech);
    v.copyright = "© Dvořák s.r.o.";
    v.userName = "Jiří";
    WriteSettings(ini, v);
    SettingsValues back = ReadText(ini.Serialize(), kCzech);
    EXPECT_EQ(back.copyright, v.copyright);
    EXPECT_EQ(back.userName, v.userName);
}

TEST(Settings, KeysAreWrittenInTheFilesOrder) {
    ProtocolIni ini;
    WriteSettings(ini, DefaultSettings(kGerman));
    std::string text = ini.Serialize();
    // The colours are written in decimal: 32768 is 0x008000, 255 is 0x0000FF and 8421504 is
    // 0x808080.
    const char* order[] = {"[INTERNATIONAL]", "Language=",
                           "Help=",           "Precision=",
                           "Adapt=",          "Digits=",
                           "Decimal=",        "[GENERAL]",
                           "Position=",       "Modeless=",
                           "[DATA]",          "Directory=./Data",
                           "[PLUGIN]",        "Directory=./Plug-In",
                           "[COLOR]",         "Good1=32768",
                           "Bad1=255",        "Good2=8421504",
                           "Bad2=8421504",    "[LICENCE]",
                           "User=",           "Logo=",
                           "Copyright="};
    // Each piece is searched from the previous hit, so the pieces must appear in this order; the
    // second Directory= is found only after [PLUGIN].
    std::size_t at = 0;
    for (const char* piece : order) {
        std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
    // Starting from an empty ini, no Compare key appears at all.
    EXPECT_EQ(text.find("Compare"), std::string::npos);
}

TEST(Settings, ApplyDerivesTheProgramValues) {
    // Relative directories are resolved against this base, so ./Data becomes /opt/scopra/Data/.
    SetBaseDir("/opt/scopra/");
    AppSettings s;
    s.values = DefaultSettings(kGerman);
    s.values.precision = -2;
    s.values.decimal = 0;
    s.values.help = 6;
    s.values.position = 2;
    ApplySettings(s);
    // Decimal 0 gives '.', and precision -2 is carried over. With adapt off, the expected format
    // holds -1 in its last member.
    EXPECT_EQ(s.numberFormat, (NumberFormat{'.', -2, -1}));
    EXPECT_EQ(FormatValue(s.numberFormat, s.numberFormat.fixedPrecision, "", 1.5), "1.5");
    // Position 2 both loads and saves window positions, 1 only loads them, and 0 does neither.
    EXPECT_TRUE(s.loadPositionsAtStart);
    EXPECT_TRUE(s.savePositions);
    EXPECT_EQ(s.absoluteDataDir, "/opt/scopra/Data/");
    // Help language 6 selects Help06.html.
    EXPECT_TRUE(s.helpFile.ends_with("Help/Help06.html"));

    s.values.position = 1;
    s.values.adapt = true;
    s.values.digits = 8;
    s.values.dataDirectory = "/srv/daten/";
    ApplySettings(s);
    EXPECT_TRUE(s.loadPositionsAtStart);
    EXPECT_FALSE(s.savePositions);
    EXPECT_EQ(s.numberFormat.totalDigits, 8);
    EXPECT_EQ(s.absoluteDataDir, "/srv/daten/");

    s.values.position = 0;
    ApplySettings(s);
    EXPECT_FALSE(s.loadPositionsAtStart);
    EXPECT_FALSE(s.savePositions);
}

}  // namespace
}  // namespace scopra

namespace scopra {
namespace {

namespace fs = std::filesystem;

// Read in binary so that the CRLF line ends compare byte for byte.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsFile, SavingKeepsForeignKeysAndNeverLeavesAHalfWrittenFile) {
    // The process ID in the name keeps parallel runs apart.
    const fs::path folder =
        fs::temp_directory_path() / ("scopra-settings-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "Scopra.ini").string();
    SettingsValues values = DefaultSettings(kGerman);
    values.dataDirectory = "/archive";

    // A missing file is created.
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(path, values, &error)) << error;
    EXPECT_EQ(ReadText(FileText(path)), values);

    // Keys of others stay; the file's permissions too.
    std::ofstream(path, std::ios::binary | std::ios::app)
        << "[DATA]\r\nCompare=1\r\n[MINE]\r\nKey=1\r\n";
    // These permissions must survive the rewrite; stat checks them below.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    values.language = kFrench;
    ASSERT_TRUE(SaveSettingsFile(path, values, &error)) << error;
    const std::string saved = FileText(path);
    EXPECT_NE(saved.find("[MINE]\r\nKey=1\r\n"), std::string::npos);
    EXPECT_EQ(ReadText(saved).language, kFrench);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A full disk (here: a file size limit below the file's size) fails with a reason and
    // leaves the file as it was.
    test::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.Active());
    values.language = kCzech;
    const bool written = SaveSettingsFile(path, values, &error);
    limit.Lift();
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("Scopra.ini"), std::string::npos) << error;
    EXPECT_EQ(FileText(path), saved);

    // A write-protected file is not replaced.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(SaveSettingsFile(path, values, &error));
    EXPECT_EQ(FileText(path), saved);
    // Only Scopra.ini may be in the folder, so a failed save leaves no other file behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Scopra.ini"});
    fs::remove_all(folder);
}

}  // namespace
}  // namespace scopra
