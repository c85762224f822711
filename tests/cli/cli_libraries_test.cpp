// What scopra-cli loads: the commands that draw nothing start without any Qt library and
// without libpq; the commands that draw find their drawing part beside the program, and only
// there, as a search through a PostgreSQL index finds the index's module.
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
TEST(CliLibraries, CommandsThatDrawNothingLoadNoQtLibraryNorLibpq) {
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
        // ... and no Qt library, nor libpq and the TLS libraries it brings.
        for (const char* library : {"libQt6", "libpq.so", "libssl.so"})
            EXPECT_EQ(r.err.find(library), std::string::npos)
                << args.front() << ": " << library << "\n"
                << r.err;
    }
}

// A copy of the program in a folder of its own, with or without what lies beside it.
class CliCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("scopra-cli-copy-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(kProgram, folder / "scopra-cli");
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Program() const { return (folder / "scopra-cli").string(); }
    fs::path folder;
};

// A search through a PostgreSQL index loads the index's module from beside the program, and
// only from there: a missing or stale one is named, and the files are read instead.
TEST_F(CliCopy, APostgresIndexNeedsItsModuleBesideTheProgram) {
    const std::string data = std::string(SCOPRA_TEST_DATA) + "/protocol";
    // No server answers there: the module, once loaded, says it cannot connect.
    const std::vector<std::string> search = {
        "search", "--data", data, "--index",
        "postgresql://nobody@127.0.0.1:1/none?connect_timeout=2"};
    std::vector<std::string> walk = search;
    walk.resize(3);
    walk.emplace_back("--no-index");
    const CliResult files = RunCliProgram(Program(), walk, {});
    ASSERT_LE(files.exitCode, 1) << files.err;

    const std::string beside = (folder / "scopra-index-postgres.so").string();
    const std::string named = "scopra-cli: a PostgreSQL index needs the module " + beside + ": ";
    std::ofstream(folder / "text") << "not a library";
    // Missing (even with one on the library path), not a library, of another interface.
    for (const std::string& stranger :
         {std::string(), (folder / "text").string(), std::string(SCOPRA_STALE_INDEX_MODULE)}) {
        if (!stranger.empty())
            fs::copy_file(stranger, beside, fs::copy_options::overwrite_existing);
        const CliResult r = RunCliProgram(Program(), search,
                                          {"LD_LIBRARY_PATH=" + std::string(SCOPRA_PROGRAM_DIR)});
        EXPECT_EQ(r.err.rfind(named, 0), 0u) << stranger << "\n" << r.err;
        EXPECT_NE(r.err.find("the files were read instead"), std::string::npos) << r.err;
        EXPECT_EQ(r.exitCode, files.exitCode) << stranger;
        EXPECT_EQ(r.out, files.out) << stranger;
    }

    // The program's own module: loaded (with libpq) and asked to connect.
    fs::copy_file(std::string(SCOPRA_PROGRAM_DIR) + "/scopra-index-postgres.so", beside,
                  fs::copy_options::overwrite_existing);
    const CliResult r = RunCliProgram(Program(), search, {"LD_DEBUG=libs"});
    EXPECT_NE(r.err.find("cannot connect"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("libpq.so"), std::string::npos);
    EXPECT_EQ(r.out, files.out);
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
