// scopra-cli export against the built plug-ins, run as a separate program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../cli/run_cli.h"
#include "../plugins/plugin_test_support.h"
#include "../util/file_size_limit.h"

namespace scopra {
namespace {

using test::CrLf;
using test::ReadFile;
using test::RunCli;
using test::TempFolder;
using test::WriteFile;

// Copies the two built plug-ins into a temporary folder, each with an empty settings file, and
// writes two identical protocols. Passing folder_.Path() to RunCli makes the relative plug-in and
// protocol names in the arguments refer to this folder.
class CliExportTest : public ::testing::Test {
  protected:
    CliExportTest() {
        for (const char* name : {"Excel.dcp", "Integral.so"})
            test::fs::copy_file(test::PluginFolder() + name, folder_ / name);
        WriteFile(folder_ / "Excel.ini", "");
        WriteFile(folder_ / "Integral.ini", "");
        WriteFile(folder_ / "a.txt", kProtocol);
        WriteFile(folder_ / "b.txt", kProtocol);
    }

    // This minimal protocol uses CRLF lines. It is initialised before folder_, and the constructor
    // body writes it only after both members exist.
    const std::string kProtocol = CrLf({"[BASIC]", "Result=0", "UnitX=mm", "UnitY=N", "[CHART]",
                                        "Param=0 0 1 1 0 0 2", "Row1=0 0 A 2"});
    TempFolder folder_;
};

TEST_F(CliExportTest, ExportsEveryProtocolThroughALibrary) {
    test::CliResult result =
        RunCli({"export", "--plugin", "Excel.dcp", "a.txt", "b.txt"}, folder_.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The Excel plug-in writes a .csv file next to each protocol.
    EXPECT_TRUE(test::fs::exists(folder_ / "a.csv"));
    EXPECT_TRUE(test::fs::exists(folder_ / "b.csv"));

    // Integral takes no output directory: --out is noted and not passed on.
    result = RunCli({"export", "--plugin", folder_ / "Integral.so", "--out", folder_.Path(),
                     folder_ / "a.txt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("--out is not passed on"), std::string::npos) << result.err;
    // Integral writes its result back into the protocol itself, as a [PLUGIN1] section.
    EXPECT_NE(ReadFile(folder_ / "a.txt")->find("[PLUGIN1]\r\nResult=1 Integral"),
              std::string::npos);
}

TEST_F(CliExportTest, NamesEveryProtocolAWriteBackPluginDidNotWrite) {
    // Write-protected, a symlink, and one beyond the disk's room (the plug-in itself reports
    // nothing of it): each named with its reason; the others are still written.
    WriteFile(folder_ / "c.txt", kProtocol);
    // Mode 0444 makes b.txt read-only for everyone, owner included.
    ASSERT_EQ(chmod((folder_ / "b.txt").c_str(), 0444), 0);
    ASSERT_EQ(symlink("a.txt", (folder_ / "link.txt").c_str()), 0);
    WriteFile(folder_ / "big.txt",
              kProtocol + "[NOTES]\r\nText=" + std::string(4000, 'x') + "\r\n");
    test::CliResult result;
    {
        // A file size limit of 2000 bytes is set for this block only. big.txt already holds more
        // than 4000 bytes, so it cannot be rewritten, while the small protocols still fit.
        test::FileSizeLimit limit(2000);  // the CLI inherits it
        ASSERT_TRUE(limit.Active());
        result = RunCli(
            {"export", "--plugin", "Integral.so", "a.txt", "b.txt", "link.txt", "big.txt", "c.txt"},
            folder_.Path());
    }
    // Exit code 1 means at least one protocol was not written. The reasons come in the order the
    // files were named.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "scopra-cli: not written: b.txt: write-protected\n"
              "scopra-cli: not written: link.txt: a symbolic link\n"
              "scopra-cli: not written: big.txt: left unchanged by the plug-in (not judged, or "
              "it could not be written)\n");
    EXPECT_NE(ReadFile(folder_ / "a.txt")->find("[PLUGIN1]"), std::string::npos);
    EXPECT_NE(ReadFile(folder_ / "c.txt")->find("[PLUGIN1]"), std::string::npos);
    // The read-only protocol keeps its old text exactly.
    EXPECT_EQ(ReadFile(folder_ / "b.txt"), kProtocol);
}

TEST_F(CliExportTest, RefusesAFileThatIsNoPlugin) {
    // The same library under a .so name is refused as a plug-in, and nothing is exported.
    test::fs::copy_file(folder_ / "Excel.dcp", folder_ / "Excel.so");
    test::CliResult result = RunCli({"export", "--plugin", "Excel.so", "a.txt"}, folder_.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "scopra-cli: Die Datei \"EXCEL.SO\" ist kein Tarvex-Plugin\n");
    EXPECT_FALSE(test::fs::exists(folder_ / "a.csv"));
}

TEST_F(CliExportTest, ReportsMissingProtocolsAndExportsTheOthers) {
    test::CliResult result =
        RunCli({"export", "--plugin", "Excel.dcp", "gone.txt", "b.txt"}, folder_.Path());
    EXPECT_EQ(result.exitCode, 1);
    // A protocol that cannot be read is reported with the system's error text. The run goes on,
    // and b.txt is still exported, but the exit code becomes 1.
    EXPECT_EQ(result.err, "scopra-cli: cannot read gone.txt: No such file or directory\n");
    EXPECT_TRUE(test::fs::exists(folder_ / "b.csv"));
}

TEST_F(CliExportTest, PassesTheOutputDirectoryToScriptsOnlyAsTheyAcceptIt) {
    // A script accepts an output directory but, like every script, gets only the protocol.
    WriteFile(folder_ / "copy.sh", "printf '%s\\n' \"$@\" > \"$0.args\"\n");
    test::CliResult result =
        RunCli({"export", "--plugin", "copy.sh", "--out", "/tmp", "a.txt"}, folder_.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Only the protocol's full path arrives; the --out directory does not.
    EXPECT_EQ(test::WaitForFile(folder_ / "copy.sh.args"), folder_ / "a.txt\n");
}

TEST_F(CliExportTest, StartsTheSetupOfPluginsThatHaveOne) {
    // A Setup program next to the plug-ins, which marks its run by writing setup-ran.txt into its
    // own folder.
    WriteFile(folder_ / "Setup", "#!/bin/sh\necho ran > \"$(dirname \"$0\")/setup-ran.txt\"\n");
    ASSERT_EQ(chmod((folder_ / "Setup").c_str(), 0755), 0);
    test::CliResult result =
        RunCli({"export", "--plugin", "Integral.so", "--setup"}, folder_.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(test::WaitForFile(folder_ / "setup-ran.txt"), "ran\n");

    // A plug-in without a setup makes --setup fail with exit code 1.
    result = RunCli({"export", "--plugin", "Excel.dcp", "--setup"}, folder_.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "scopra-cli: EXCEL.DCP has no setup\n");
}

// Each list is a usage error: no plug-in, no protocol, --setup together with a protocol, a
// --language value of 9, and --plugin without a value. Each must exit with code 2.
TEST_F(CliExportTest, UsageErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", "a.txt"},
             {"export", "--plugin", "Excel.dcp"},
             {"export", "--plugin", "Excel.dcp", "--setup", "a.txt"},
             {"export", "--plugin", "Excel.dcp", "--language", "9", "a.txt"},
             {"export", "--plugin"},
         }) {
        test::CliResult result = RunCli(args, folder_.Path());
        EXPECT_EQ(result.exitCode, 2) << args.back();
        // rfind with position 0 matches only at the start, so this checks that the error text
        // begins with the prefix.
        EXPECT_EQ(result.err.rfind("scopra-cli: ", 0), 0u) << result.err;
    }
}

}  // namespace
}  // namespace scopra
