// Damaged and hostile protocols through both libraries: a plug-in never crashes, never hangs
// and never leaves a half-written file, whatever the protocol holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include <scopra/plugin_contract.h>
#include "plugin_test_support.h"

namespace scopra {
namespace {

using test::LoadedPlugin;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The list starts with an empty file and 4096 bytes of non-text data. It goes on to repeated
// sections, counts at the integer limits, factors near the double range, a row of 100000 digit
// characters, a row of about a million characters and texts far wider than any field.
std::vector<std::string> HostileProtocols() {
    // A 1 MiB row with a blank at every fifth character splits into about 210000 four-digit
    // hexadecimal tokens, many more than its Param count of 999999 allows per row.
    std::string manyTokens(1 << 20, 'F');
    for (size_t i = 4; i < manyTokens.size(); i += 5)
        manyTokens[i] = ' ';
    // The bytes include zero and control characters, so no line or section structure can be relied
    // on.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131) % 256);
    return {
        "",
        binary,
        "[BASIC]\n[BASIC]\n[CHART]\n",
        // Counts at the limits: rows far beyond the file, a row number no loop reaches.
        "[BASIC]\nPlugins=2147483647\nResult=x\n[CHART]\nParam=0 0 1 1 0 0 2147483647 x 0 0 1\n"
        "Row1=1 2 3\nRow2000000000=1 1\nRow99999999999999999999=1\n",
        "[BASIC]\nPlugins=-5\n[CHART]\nParam=0 0 1 1 0 0 -2147483648\nRow1=1 1\n",
        // Huge factors: infinite and undefined values on the way.
        "[BASIC]\nCurve=1e308 -1e308\n[CHART]\nParam=1e308 0 1e308 1e308 -1e308 0 9 x 0 0 1\n"
        "Row1=7FFF 7FFF 8000 8000 1 1\n",
        "[BASIC]\n[CHART]\nParam=0 0 1 1 0 0 9 x 0 0 4\nRow1=" + std::string(100000, '/') + "\n",
        "[BASIC]\n[CHART]\nParam=0 0 1 1 0 0 999999\nRow1=" + manyTokens + "\n",
        "[BASIC]\nComponent=" + std::string(5000, '*') +
            "\n[WINDOW]\nWindow1=" + std::string(3000, '_') +
            "\nResult1=" + std::string(3000, ' ') + "\n[CHART]\nParam=_ _ _\nRow1=_ _ _ _\n",
    };
}

class HostileProtocolTest : public ::testing::Test {
  protected:
    // Fixes LC_ALL to C before each test loads a library, so every run starts from the same locale
    // settings.
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    TempFolder folder_;
};

TEST_F(HostileProtocolTest, ExcelWritesWholeFilesOrNone) {
    LoadedPlugin excel(test::PluginFolder() + "Excel.dcp", folder_, "Excel.dcp", "");
    auto entry = excel.Entry<TarvexExportFunction>(kTarvexExportName);
    ASSERT_NE(entry, nullptr);
    // n numbers the files p1.txt, p2.txt and so on, so each protocol gets a fresh name and the CSV
    // beside it carries the same number.
    int n = 0;
    for (const std::string& content : HostileProtocols()) {
        std::string path = folder_ / ("p" + std::to_string(++n) + ".txt");
        WriteFile(path, content);
        // The return value is not checked here; only the files left afterwards count.
        entry(path.c_str());
        // This library only reads the protocol, which must come back byte for byte.
        EXPECT_EQ(ReadFile(path), content) << n;
        std::optional<std::string> csv = ReadFile(folder_ / ("p" + std::to_string(n) + ".csv"));
        // A missing CSV is allowed. One that exists must begin with the BASIC DATA header and end
        // with CRLF, so a file cut off midway fails.
        if (csv) {
            EXPECT_EQ(csv->rfind("BASIC DATA\r\n", 0), 0u) << n;
            EXPECT_EQ(csv->substr(csv->size() - 2), "\r\n") << n;
        }
    }
}

TEST_F(HostileProtocolTest, IntegralJudgesOrLeavesTheProtocolAlone) {
    LoadedPlugin integral(test::PluginFolder() + "Integral.so", folder_, "Integral.so", "");
    auto entry = integral.Entry<TarvexExportExFunction>(kTarvexExportExName);
    ASSERT_NE(entry, nullptr);
    for (const std::string& content : HostileProtocols()) {
        // The same path is reused, and each WriteFile replaces the previous protocol.
        std::string path = folder_ / "p.txt";
        WriteFile(path, content);
        // Each protocol, however damaged, must make the entry answer 0, here with a null output
        // directory.
        EXPECT_EQ(entry(path.c_str(), nullptr, 0), 0);
        std::optional<std::string> after = ReadFile(path);
        ASSERT_TRUE(after);
        // A changed file must hold a whole result: the Integral result line followed directly by
        // the first value line.
        if (*after != content) {
            EXPECT_NE(after->find(" Integral www.ostrak.example\r\nValue1=3 "), std::string::npos)
                << *after;
        }
    }
}

}  // namespace
}  // namespace scopra
