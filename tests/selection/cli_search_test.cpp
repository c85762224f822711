// scopra-cli search, run as the built program on a hand-made archive.
#include <string>

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "run_cli.h"
#include "util/dates.h"

namespace scopra {
namespace {

using testing::At;

using test::CliResult;
using test::RunCli;

// Four protocols on three day folders; B~2 has time 0 and so never appears in any expected output.
class CliSearchTest : public testing::ArchiveFixture {
  protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        // The caption holds single high bytes and a tab; the TSV expectation below shows them
        // converted to UTF-8 and the tab turned into a space.
        WriteProtocol("2024/0316/Welle/A1~002.txt", At(2024, 3, 16, 8), 2,
                      "Caption=Pr\xFC"
                      "fplatz\tS\xFC"
                      "d\r\nRemark=Serie\r\n");
        WriteProtocol("2024/0315/Welle/A1~001.txt", At(2024, 3, 15, 9), 0);
        WriteProtocol("2024/0317/Lager/B~1.txt", At(2024, 3, 17, 10), 1);
        WriteProtocol("2024/0317/Lager/B~2.txt", 0, 0);
    }
};

TEST_F(CliSearchTest, PrintsMatchesByMeasuringTime) {
    // Plain output is one full path per line, ordered by measuring time: 15, 16, then 17 March.
    CliResult all = RunCli({"search", "--data", Root()});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out, Root() + "2024/0315/Welle/A1~001.txt\n" + Root() +
                           "2024/0316/Welle/A1~002.txt\n" + Root() + "2024/0317/Lager/B~1.txt\n");
    EXPECT_EQ(all.err, "");

    // plugin-nio keeps A1~002 (result 2) and drops B~1 (result 1); the TSV columns are path,
    // folder, ISO date, verdict, caption, remark.
    CliResult tsv =
        RunCli({"search", "--data", Root(), "--format", "tsv", "--result", "plugin-nio"});
    EXPECT_EQ(tsv.out, Root() +
                           "2024/0316/Welle/A1~002.txt\t2024/0316/Welle\t2024-03-16T08:00:00\tNIO\t"
                           "Pr\xC3\xBC"
                           "fplatz S\xC3\xBC"
                           "d\tSerie\n");

    // "L*" matches only the Lager folder; the JSON "station" field is empty because B~1 has no
    // caption, and result 1 is shown as NIO with its code.
    CliResult json = RunCli({"search", "--data", Root(), "--format=json", "--component", "L*"});
    EXPECT_EQ(json.out, "{\"path\":\"" + Root() +
                            "2024/0317/Lager/B~1.txt\",\"folder\":\"2024/0317/Lager\","
                            "\"date\":\"2024-03-17T10:00:00\",\"time\":" +
                            std::to_string(At(2024, 3, 17, 10)) +
                            ",\"result\":\"NIO\",\"resultCode\":1,\"station\":\"\","
                            "\"remark\":\"\"}\n");
}

// A file name may hold a line break; --null ends every path with a NUL byte instead.
// Pipes and devices under protocol names are named on stderr and not read.
TEST_F(CliSearchTest, NullEndedPathsAndFilesThatAreNoProtocols) {
    WriteProtocol("2024/0318/Welle/two\nlines.txt", At(2024, 3, 18, 8));
    const std::string pipe = MakePipe("2024/0318/Welle/pipe.txt");
    const std::string zero = MakeEndlessLink("2024/0318/Welle/zero.txt");
    // Exit code 1 because two entries could not be read, yet the readable protocol is still
    // printed, NUL-ended.
    CliResult r = RunCli({"search", "--data", Root(), "--from", "2024-03-18", "--null"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Root() + "2024/0318/Welle/two\nlines.txt" + std::string(1, '\0'));
    EXPECT_EQ(r.err, "scopra-cli: cannot read " + pipe + ": not a regular file\n" +
                         "scopra-cli: cannot read " + zero + ": not a regular file\n");

    // A usage error exits with 2 before any search.
    CliResult tsv = RunCli({"search", "--data", Root(), "--null", "--format", "tsv"});
    EXPECT_EQ(tsv.exitCode, 2);
    EXPECT_EQ(tsv.err, "scopra-cli: --null goes with --format paths only\n");
}

// The JSON path of a name that is not UTF-8 reads back to the same bytes.
TEST_F(CliSearchTest, JsonPathsKeepBytesThatAreNoUtf8) {
    WriteProtocol("2024/0318/Welle/caf\xE9.txt", At(2024, 3, 18, 8));
    CliResult r = RunCli({"search", "--data", Root(), "--from", "2024-03-18", "--format", "json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"path\":\"" + Root() + "2024/0318/Welle/caf\\udce9.txt\""),
              std::string::npos)
        << r.out;
}

TEST_F(CliSearchTest, DateOptionsChooseTheDayFolders) {
    struct Case {
        std::vector<std::string> dates;
        std::string names;
    };
    // --from or --to alone picks that single day; a reversed pair is swapped into a window;
    // --batch "a1" still matches "A1", and --number "*1" matches only 001.
    const Case cases[] = {
        {{"--from", "2024-03-16"}, "A1~002.txt\n"},
        {{"--to", "2024-03-17"}, "B~1.txt\n"},
        {{"--from", "2024-03-17", "--to", "2024-03-16"}, "A1~002.txt\nB~1.txt\n"},
        {{"--batch", "a1", "--number", "*1"}, "A1~001.txt\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"search", "--data", Root()};
        args.insert(args.end(), c.dates.begin(), c.dates.end());
        CliResult result = RunCli(args);
        std::string names;
        // Reduces each output line to the file name after its last slash, so that the cases need
        // not spell out Root().
        for (size_t start = 0; start < result.out.size();) {
            size_t end = result.out.find('\n', start);
            const std::string line = result.out.substr(start, end - start);
            names += line.substr(line.rfind('/') + 1) + "\n";
            start = end + 1;
        }
        EXPECT_EQ(names, c.names) << c.dates[0];
    }
}

TEST_F(CliSearchTest, ReportsUsageErrorsAndUnreadableFiles) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"search"}, "search needs --data DIR"},
        {{"search", "--data", Root(), "--from", "2024-02-30"}, "--from needs a date"},
        {{"search", "--data", Root(), "--result", "bad"}, "--result must be"},
        {{"search", "--data", Root(), "--format", "xml"}, "--format must be"},
        {{"search", "--data", Root(), "extra"}, "no arguments"},
        {{"search", "--data", Root(), "--colour", "x"}, "--colour"},
    };
    // Each usage error exits with 2 and names the offending option in its message.
    for (const Case& c : cases) {
        CliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.error;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }

    // A data folder that is missing is a run-time failure (exit 1), not a usage error.
    CliResult missing = RunCli({"search", "--data", Root() + "absent"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("is not a folder"), std::string::npos);

    // A dangling link with a protocol name is reported as unreadable and sets exit 1, while the
    // other protocols are still printed.
    std::filesystem::create_symlink(Root() + "nowhere", Root() + "2024/0317/Lager/B~3.txt");
    CliResult broken = RunCli({"search", "--data", Root()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("cannot read " + Root() + "2024/0317/Lager/B~3.txt"),
              std::string::npos);
    EXPECT_NE(broken.out.find("B~1.txt"), std::string::npos);
}

}  // namespace
}  // namespace scopra
