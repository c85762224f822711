// scopra-cli chart, run as a program.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "../cli/run_cli.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;
// SCOPRA_TEST_DATA must be defined at build time. The trailing slash lets file names be appended
// directly.
const std::string kData = std::string(SCOPRA_TEST_DATA) + "/display/";

class CliChartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Naming the folder after the test keeps tests from sharing output files, and TearDown
        // deletes the folder with its contents.
        dir = fs::temp_directory_path() /
              ("scopra-cli-chart-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Counts pixels of exactly this colour.
int Count(const QImage& image, QRgb color) {
    // qRgb carries alpha 255, so only fully opaque pixels of the colour are counted.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) == color;
        }
    }
    return n;
}

TEST_F(CliChartTest, DrawsTheFirstProtocolOverTheOthers) {
    const std::string png = (dir / "chart.png").string();
    // The first file is drawn over the second; each colour must cover more than 100 pixels.
    const test::CliResult r = test::RunCli({"chart", "--png", png, "--width", "640", "--height",
                                            "400", kData + "io_full.txt", kData + "no_result.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 400));
    EXPECT_GT(Count(image, qRgb(0, 0x80, 0)), 100) << "the IO curve in green";
    EXPECT_GT(Count(image, qRgb(0xFF, 0, 0)), 100) << "the overlaid curve without result in red";
}

TEST_F(CliChartTest, UnreadableProtocolsAndBadOptionsAreReported) {
    const std::string png = (dir / "chart.png").string();
    const test::CliResult missing =
        test::RunCli({"chart", "--png", png, (dir / "missing.txt").string()});
    // An unreadable input gives exit code 1 and a message, yet the PNG is still written.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    EXPECT_TRUE(fs::exists(png)) << "drawn with the defaults";

    // Exit code 2 marks bad usage: no --png, zoom mode 4 or no input file. An unwritable output
    // path gives 1 instead.
    EXPECT_EQ(test::RunCli({"chart", kData + "io_full.txt"}).exitCode, 2);
    EXPECT_EQ(
        test::RunCli({"chart", "--png", png, "--zoom-mode", "4", kData + "io_full.txt"}).exitCode,
        2);
    EXPECT_EQ(test::RunCli({"chart", "--png", png}).exitCode, 2);
    EXPECT_EQ(
        test::RunCli({"chart", "--png", (dir / "no/such/dir.png").string(), kData + "io_full.txt"})
            .exitCode,
        1);
}

}  // namespace
}  // namespace scopra
