// What scopra-cli writes, written whole or reported: output that cannot be delivered (a full
// disk, a full pipe) is an error with a message, and a picture is never left half-written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../util/file_size_limit.h"
#include "../util/scratch_folder_test.h"
#include "pdf_tools.h"
#include "run_cli.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::RunCli;

const std::string kProtocol = std::string(SCOPRA_TEST_DATA) + "/display/io_full.txt";

TEST(CliOutput, AFullStandardOutputIsReported) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", kProtocol}, {"check", kProtocol}, {"--help"}}) {
        CliResult r = RunCli(args, {}, "/dev/full");
        EXPECT_EQ(r.exitCode, 1) << args.front();
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << args.front() << r.err;
    }
}

#if SCOPRA_CLI_CHART
class CliChartOutputTest : public ScratchFolderTest {};

TEST_F(CliChartOutputTest, AFullDiskFailsWithAMessageAndLeavesNoPartialPicture) {
    const fs::path png = folder_ / "chart.png";
    std::ofstream(png, std::ios::binary) << "the last picture";
    // Files may not grow beyond 2000 bytes, far less than the picture needs: its writes fail
    // half-way as on a full disk (the signal that would end the program is ignored, as a full
    // disk sends none). The limit and the ignored signal pass to the program.
    test::FileSizeLimit limit(2000);
    ASSERT_TRUE(limit.Active());
    CliResult r = RunCli({"chart", "--png", png.string(), kProtocol});
    limit.Lift();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write " + png.string()), std::string::npos) << r.err;
    EXPECT_EQ(Read(png), "the last picture");
    EXPECT_EQ(Names(), std::vector<std::string>{"chart.png"});
}

TEST_F(CliChartOutputTest, AReportOnAFullDiskFailsAndLeavesNoPartialFile) {
    const fs::path pdf = folder_ / "report.pdf";
    std::ofstream(pdf, std::ios::binary) << "the last report";
    test::FileSizeLimit limit(4000);
    ASSERT_TRUE(limit.Active());
    CliResult r = RunCli({"print", "--kind", "page", "--pdf", pdf.string(), kProtocol});
    limit.Lift();
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write " + pdf.string() + ": File too large"), std::string::npos)
        << "the system's reason: " << r.err;
    EXPECT_EQ(Read(pdf), "the last report");
    EXPECT_EQ(Names(), std::vector<std::string>{"report.pdf"});

    // A name as long as a folder allows.
    const fs::path longName = folder_ / (std::string(251, 'r') + ".pdf");
    r = RunCli({"print", "--kind", "list", "--pdf", longName.string(), kProtocol});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(longName).substr(0, 5), "%PDF-");
    EXPECT_TRUE(test::PdfChecksClean(longName.string()));
}

TEST_F(CliChartOutputTest, ALinkAtTheOutputPathIsReplacedNotWrittenThrough) {
    const fs::path target = folder_ / "protocol.txt";
    std::ofstream(target, std::ios::binary) << "[BASIC]\r\n";
    fs::create_symlink("protocol.txt", folder_ / "chart.png");
    CliResult r = RunCli({"chart", "--png", (folder_ / "chart.png").string(), kProtocol});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(target), "[BASIC]\r\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / "chart.png")));
    EXPECT_EQ(Read(folder_ / "chart.png").substr(1, 3), "PNG");

    // A folder at the output path is an error, not a picture beside it.
    fs::create_directory(folder_ / "folder.png");
    r = RunCli({"chart", "--png", (folder_ / "folder.png").string(), kProtocol});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(Names(), (std::vector<std::string>{"chart.png", "folder.png", "protocol.txt"}));
}
#endif

}  // namespace
}  // namespace scopra
