// What scopra-cli loads: the commands that draw nothing start without any Qt library; the
// commands that draw find their drawing part beside the program, and only there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::RunCliProgram;

const std::string kProgram = std::string(SCOPRA_PROGRAM_DIR) + "/scopra-cli";
const std::string kFull = std::string(SCOPRA_TEST_DATA) + "/protocol/full.txt";

// The libraries the dynamic loader reports loading for the run (LD_DEBUG=libs).
TEST(CliLibraries, CommandsThatDrawNothingLoadNoQtLibrary) {
    const std::string data = std::string(SCOPRA_TEST_DATA) + "/protocol";
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--help"},
             {"--version"},
             {"dump", kFull},
             {"check", kFull},
             {"search", "--data", data},
             {"dump", "--help"},
         }) {
        const CliResult r = RunCliProgram(kProgram, args, {"LD_DEBUG=libs"});
        EXPECT_LE(r.exitCode, 1) << args.front() << r.err;
        // The loader did report (so the check below means something) ...
        EXPECT_NE(r.err.find("libc.so.6"), std::string::npos) << args.front();
        // ... and no Qt library.
        EXPECT_EQ(r.err.find("libQt6"), std::string::npos) << args.front() << "\n" << r.err;
    }
}

#if SCOPRA_CLI_CHART
class CliDrawingPart : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("scopra-cli-drawing-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(kProgram, folder / "scopra-cli");
    }
    void TearDown() override { fs::remove_all(folder); }

    CliResult Chart() {
        return RunCliProgram((folder / "scopra-cli").string(),
                             {"chart", "--png", (folder / "chart.png").string(), kFull}, {});
    }
    fs::path folder;
};

TEST_F(CliDrawingPart, IsLoadedOnlyFromBesideTheProgram) {
    // A copy of the program without its drawing part: chart names the file it needs,
    // even with a drawing part on the library path or in the current folder.
    const std::string beside = (folder / "scopra-cli-draw.so").string();
    CliResult missing = RunCliProgram((folder / "scopra-cli").string(),
                                      {"chart", "--png", (folder / "chart.png").string(), kFull},
                                      {"LD_LIBRARY_PATH=" + std::string(SCOPRA_PROGRAM_DIR)});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.rfind("scopra-cli: chart needs the drawing part " + beside + ": ", 0), 0u)
        << missing.err;
    EXPECT_FALSE(fs::exists(folder / "chart.png"));

    // A file that is no library, and a drawing part of another interface, in its place:
    // refused, not called.
    std::ofstream(folder / "text") << "not a library";
    for (const fs::path& stranger : {folder / "text", fs::path(SCOPRA_STALE_DRAWING_PART)}) {
        fs::copy_file(stranger, beside, fs::copy_options::overwrite_existing);
        CliResult foreign = Chart();
        EXPECT_EQ(foreign.exitCode, 1) << stranger;
        EXPECT_EQ(foreign.err.rfind("scopra-cli: chart needs the drawing part " + beside + ": ", 0),
                  0u)
            << foreign.err;
        EXPECT_FALSE(fs::exists(folder / "chart.png"));
    }

    // The program's own drawing part beside the copy: it draws.
    fs::copy_file(std::string(SCOPRA_PROGRAM_DIR) + "/scopra-cli-draw.so", beside,
                  fs::copy_options::overwrite_existing);
    CliResult drawn = Chart();
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_GT(fs::file_size(folder / "chart.png"), 0u);
}
#endif

}  // namespace
}  // namespace scopra
