// scopra-cli dump and check, run as the built program on hand-made fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "archive_generator.h"
#include "run_cli.h"

#include <sys/stat.h>
#include <unistd.h>

namespace scopra {
namespace {

using test::CliResult;
using test::RunCli;

// The fixtures folder is the working directory of these runs, so files are named bare and the
// dumped path is just full.txt.
const std::string kFixtures = std::string(SCOPRA_TEST_DATA) + "/protocol";

// Joins count copies of item with commas, with none before the first: Repeat("x", 3) is "x,x,x",
// and a count of 0 gives an empty string.
std::string Repeat(const std::string& item, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + item;
    return text;
}

// These are the empty window definition, window result and switch point written for each unused
// slot; each expected record keeps 10 windows, 10 results and 20 switch points, so FullLine pads
// its 2 filled windows with 8 of these.
const std::string kNoWindow =
    R"({"style":0,"entry":0,"exit":0,"direction":0,"xMin":0,"xMax":0,"yMin":0,"yMax":0})";
const std::string kNoResult = R"({"style":0,"result":-1,"values":[0,0,0,0,0,0,0,0,0]})";
const std::string kNoPoint = R"({"kind":0,"x":0,"y":0})";

// The record of a file that cannot be read: the viewer's defaults.
std::string DefaultLine(const std::string& path) {
    // Every field holds its default, in the same order as a full record, and the record ends in a
    // newline like each dump line.
    return R"({"path":")" + path +
           R"(","basics":{"result":-1,"resultPresent":false,"errorCode":0,)"
           R"("errorCodePresent":false,"time":0,"component":"","batch":"","index":"",)"
           R"("device":"","caption":"","remark":"","user":"","creator":"---","program":"",)"
           R"("family":0,"hardware":0,"version":-1,"generation":-1,"pluginCount":0,)"
           R"("presmonResult":-1,"zoom":[0,0,0,0],"curveResults":[0,0,0,0,0,0,0,0],)"
           R"("unitX":"","unitY":""},"hasWindows":false,"windowDefinitions":[)" +
           Repeat(kNoWindow, 10) + R"(],"windowResults":[)" + Repeat(kNoResult, 10) +
           R"(],"hasNumeric":false,"numeric":[],"hasSwitch":false,)"
           R"("switchResults":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"switchResults2":[0,0,0],)"
           R"("switchPoints":[)" +
           Repeat(kNoPoint, 20) +
           R"(],"hasChart":false,"curveParameters":{"offsetX":0,"offsetY":0,"factorX":0,)"
           R"("factorY":0,"subtrahendX":0,"subtrahendY":0,"storedCount":0,)"
           R"("requestedCount":8000,"encoding":1},"curve":[],"plugins":[],"checksumState":2})"
           "\n";
}

// full.txt as the viewer reads it; the remark "Prüfteil" and the unit "N·mm" are
// Windows-1252 in the file and UTF-8 here.
std::string FullLine(const std::string& lowerLimit) {
    // Only the Lower limit plugin value varies, since it is the one text the number options
    // change; every other number, such as 55.2, must keep its form under any option.
    return R"({"path":"full.txt","basics":{"result":2,"resultPresent":true,)"
           R"("errorCode":33554438,"errorCodePresent":true,"time":1388534400,)"
           R"("component":"Welle_42","batch":"CH-7","index":"000123","device":"4711",)"
           R"("caption":"Station Nord","remark":"Prüfteil","user":"Meier","creator":"V2.3",)"
           R"("program":"17","family":6274,"hardware":3,"version":16,"generation":2,)"
           R"("pluginCount":2,"presmonResult":2,"zoom":[0,20,-10,1500],)"
           R"("curveResults":[12.5,800,12.5,800,0,-5,10,950],"unitX":"mm","unitY":"N"},)"
           R"("hasWindows":true,"windowDefinitions":[)"
           R"({"style":2,"entry":0,"exit":1,"direction":0,"xMin":10.5,"xMax":12.5,)"
           R"("yMin":80,"yMax":120},)"
           R"({"style":10,"entry":1,"exit":0,"direction":1,"xMin":1,"xMax":2,"yMin":3,)"
           R"("yMax":4},)" +
           Repeat(kNoWindow, 8) + R"(],"windowResults":[)" +
           R"({"style":2,"result":1,"values":[10.5,120,12.5,80,10.5,80,12.5,120,40]},)" +
           Repeat(kNoResult, 9) +
           R"(],"hasNumeric":true,"numeric":[{"code":1,"value":55.2},{"code":7,"value":3.75},)"
           R"({"code":145,"value":12.5},{"code":96,"value":-0.3}],"hasSwitch":true,)"
           R"("switchResults":[0,1,2,0,0,0,0,0,0,0,0,0,0,0,1],"switchResults2":[1,0,0],)"
           R"("switchPoints":[{"kind":1,"x":2.5,"y":300},{"kind":2,"x":3.5,"y":-40},)" +
           Repeat(kNoPoint, 18) +
           R"(],"hasChart":true,"curveParameters":{"offsetX":0,"offsetY":0,"factorX":0.01,)"
           R"("factorY":0.5,"subtrahendX":0,"subtrahendY":0,"storedCount":4,)"
           R"("requestedCount":6000,"encoding":2},)"
           R"("curve":[[0,0],[-0.01,510],[0.01,32],[0,0]],)"
           R"("plugins":[{"section":1,"result":1,"name":"Integral","values":[)"
           R"({"type":3,"value":")" +
           lowerLimit +
           R"(","unit":"N·mm","name":"Lower limit"},)"
           R"({"type":1,"value":"42","unit":"","name":"Count"},)"
           R"({"type":4,"value":"long text","unit":"mm","name":"Text value"},)"
           R"({"type":0,"value":"","unit":"","name":"Nothing"},null,null]},)"
           R"({"section":2,"result":0,"name":"Second","values":[null,null,null,null,null,null]}],)"
           R"("checksumState":0})"
           "\n";
}

// The whole output is compared, so any change to field order, number format or escaping fails
// here.
TEST(CliDump, FullFixtureExactly) {
    CliResult r = RunCli({"dump", "full.txt"}, kFixtures);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, FullLine("10.000000"));
    EXPECT_EQ(r.err, "");
}

// Only the plugin value changes from the default 10.000000: precision -3 gives 10, a comma with
// precision 2 gives 10,00, and a comma with 6 digits gives 10,000000; --decimal is accepted both
// joined by = and as two arguments.
TEST(CliDump, NumberOptionsFormatPluginNumbers) {
    struct Case {
        std::vector<std::string> options;
        std::string value;
    };
    for (const Case& c :
         {Case{{"--precision", "-3"}, "10"}, Case{{"--decimal=,", "--precision", "2"}, "10,00"},
          Case{{"--decimal", ",", "--digits", "6"}, "10,000000"}}) {
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("full.txt");
        CliResult r = RunCli(args, kFixtures);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, FullLine(c.value)) << c.value;
    }
}

// The unreadable file still gets its default record in argument position, so the output lines pair
// with the arguments one to one; exit 1 marks the failure.
TEST(CliDump, UnreadableFileGivesDefaultsInArgumentOrder) {
    CliResult r = RunCli({"dump", "missing.txt", "full.txt"}, kFixtures);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, DefaultLine("missing.txt") + FullLine("10.000000"));
    // No progress bar: stderr is not a terminal.
    EXPECT_EQ(r.err, "scopra-cli: cannot read missing.txt: No such file or directory\n");

    // A folder is refused with the system's reason.
    CliResult directory = RunCli({"dump", "."}, kFixtures);
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_EQ(directory.err, "scopra-cli: cannot read .: Is a directory\n");
}

TEST(CliDump, PathsAndTextsBecomeValidUtf8) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "scopra-cli-utf8";
    fs::create_directories(dir);
    // A path that is not UTF-8, and a text with a tab and quotes.
    std::ofstream(dir / "caf\xe9.txt", std::ios::binary) << "[BASIC]\r\nRemark=\"a\tb\\\" \x80\r\n";
    CliResult r = RunCli({"dump", "caf\xe9.txt"}, dir.string());
    EXPECT_EQ(r.exitCode, 0);
    // The byte that is no UTF-8 is escaped so that the path can be rebuilt from the line.
    EXPECT_EQ(r.out.rfind("{\"path\":\"caf\\udce9.txt\",", 0), 0u) << r.out;
    // The remark's text is kept as written, its quotes and backslash included, with JSON escapes
    // for them and for the tab.
    EXPECT_NE(r.out.find(R"("remark":"\"a\tb\\\" €")"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// Each file gives its state and path, separated by a tab, in argument order.
TEST(CliCheck, StatesAndExitCodes) {
    CliResult all = RunCli({"check", "full.txt", "no_security.txt"}, kFixtures);
    EXPECT_EQ(all.exitCode, 0);  // a missing checksum is no fault
    EXPECT_EQ(all.out, "ok\tfull.txt\nnone\tno_security.txt\n");
    EXPECT_EQ(all.err, "");

    CliResult changed = RunCli({"check", "changed.txt", "full.txt"}, kFixtures);
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_EQ(changed.out, "changed\tchanged.txt\nok\tfull.txt\n");

    // A missing file reports none, as a file without a checksum does; only the message and exit 1
    // tell the two apart.
    CliResult unreadable = RunCli({"check", "full.txt", "missing.txt"}, kFixtures);
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.out, "ok\tfull.txt\nnone\tmissing.txt\n");
    EXPECT_EQ(unreadable.err, "scopra-cli: cannot read missing.txt: No such file or directory\n");
}

// A pipe would block a reader for ever and /dev/zero never ends: both are refused at once.
TEST(CliDumpAndCheck, RefuseWhatIsNoRegularFile) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("scopra-cli-special-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A named pipe with no writer: opening it to read would wait.
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    // The link must be followed to its target, a character device; both special files get default
    // records in dump and none in check, as an unreadable file does.
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    const std::string expectedErr =
        "scopra-cli: cannot read pipe.txt: not a regular file\n"
        "scopra-cli: cannot read zero.txt: not a regular file\n";
    CliResult dump = RunCli({"dump", "pipe.txt", "zero.txt"}, dir.string());
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_EQ(dump.out, DefaultLine("pipe.txt") + DefaultLine("zero.txt"));
    EXPECT_EQ(dump.err, expectedErr);
    CliResult check = RunCli({"check", "pipe.txt", "zero.txt"}, dir.string());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "none\tpipe.txt\nnone\tzero.txt\n");
    EXPECT_EQ(check.err, expectedErr);
    fs::remove_all(dir);
}

// A file name may hold a line break: with --null every line ends in a NUL byte instead.
TEST(CliCheck, NullEndsEachLine) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("scopra-cli-null-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kFixtures + "/full.txt", dir / "two\nlines.txt");
    CliResult r = RunCli({"check", "--null", "two\nlines.txt", "missing.txt"}, dir.string());
    EXPECT_EQ(r.exitCode, 1);
    // The length is passed because the text holds NUL bytes, at which a plain C string would end:
    // 17 bytes per line, 34 in all.
    EXPECT_EQ(r.out, std::string("ok\ttwo\nlines.txt\0none\tmissing.txt\0", 34));
    fs::remove_all(dir);
}

// Each case must print exactly its message after the scopra-cli: prefix; --precision is accepted
// by dump but unknown to check, and a trailing option has no value to take.
TEST(Cli, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : {
             Case{{}, "missing command (see scopra-cli --help)"},
             Case{{"frobnicate"}, "unknown command frobnicate (see scopra-cli --help)"},
             Case{{"--frobnicate"}, "unknown option --frobnicate (see scopra-cli --help)"},
             Case{{"dump"}, "dump needs at least one FILE"},
             Case{{"check"}, "check needs at least one FILE"},
             Case{{"dump", "--bogus", "full.txt"}, "unknown option --bogus"},
             Case{{"check", "--precision", "2", "full.txt"}, "unknown option --precision"},
             Case{{"dump", "full.txt", "--precision"}, "option --precision needs a value"},
             Case{{"dump", "--precision", "7", "full.txt"},
                  "--precision needs a whole number from -6 to 6, not '7'"},
             Case{{"dump", "--digits", "3", "full.txt"},
                  "--digits needs a whole number from 4 to 10, not '3'"},
             Case{{"dump", "--language", "x", "full.txt"},
                  "--language needs a whole number from 0 to 6, not 'x'"},
             Case{{"dump", "--decimal", ";", "full.txt"}, "--decimal needs . or , not ';'"},
             Case{{"sample"}, "sample needs --out DIR"},
             Case{{"sample", "--out", "new", "extra"},
                  "sample takes no arguments besides its options, not 'extra'"},
             Case{{"sample", "--out", "new", "--count", "0"},
                  "--count needs a whole number from 1 to 1000000, not '0'"},
             Case{{"sample", "--out", "new", "--seed", "-1"},
                  "--seed needs a whole number from 0 to 2147483647, not '-1'"},
         }) {
        CliResult r = RunCli(c.args, kFixtures);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.err, "scopra-cli: " + c.message + "\n");
        EXPECT_EQ(r.out, "") << c.message;  // nothing is read before the options are sound
    }
}

// Help works for the program and for each command, as --help or -h, and goes to standard output
// with exit 0; the version must be V followed by four dotted numbers.
TEST(Cli, HelpAndVersion) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"dump", "--help"}, {"check", "-h"}}) {
        CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.rfind("usage: scopra-cli", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("V[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    // "--" ends the options: a file may be called "--help".
    CliResult dashes = RunCli({"check", "--", "--help"}, kFixtures);
    EXPECT_EQ(dashes.exitCode, 1);
    EXPECT_EQ(dashes.out, "none\t--help\n");
}

namespace fs = std::filesystem;

// The files below `root`, relative, with their bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    // Only regular files are kept, keyed by their path relative to root, so folders and the root's
    // own name do not affect the comparison.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

TEST(CliSample, WritesTheGeneratorsArchiveIntoANewOrEmptyFolderOnly) {
    const fs::path root =
        fs::temp_directory_path() / ("scopra-cli-sample-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "empty");

    // A new folder (made with its parents) and an empty one: the generator's archive exactly.
    archive::ArchiveOptions options;
    options.count = 12;
    options.seed = 5;
    std::string error;
    // The reference archive comes straight from the generator with the same count and seed, and
    // the command must reproduce it byte for byte.
    ASSERT_TRUE(archive::WriteArchive(options, (root / "expected").string(), "", &error)) << error;
    const auto expected = FilesBelow(root / "expected");
    ASSERT_EQ(expected.size(), 12u);
    // new/below does not exist yet, nor does its parent, while empty exists and holds nothing;
    // both must be accepted.
    for (const std::string folder : {"new/below", "empty"}) {
        CliResult r =
            RunCli({"sample", "--out", folder, "--count", "12", "--seed", "5"}, root.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "wrote 12 protocols to " + folder + "\n");
        EXPECT_EQ(FilesBelow(root / folder), expected) << folder;
    }
    // The default is the program folder's sample: 300 protocols of seed 1.
    CliResult byDefault = RunCli({"sample", "--out", "default"}, root.string());
    EXPECT_EQ(byDefault.exitCode, 0) << byDefault.err;
    EXPECT_EQ(FilesBelow(root / "default").size(), 300u);

    // A folder that holds anything is refused, and nothing in it changes.
    fs::create_directories(root / "used");
    std::ofstream(root / "used" / "mine.txt") << "[BASIC]\r\n";
    // used already holds mine.txt, so the run is refused and the folder keeps exactly that one
    // file.
    CliResult used = RunCli({"sample", "--out", "used", "--count", "3"}, root.string());
    EXPECT_EQ(used.exitCode, 1);
    EXPECT_EQ(
        used.err,
        "scopra-cli: used is not empty; the sample archive goes into a new or empty folder\n");
    EXPECT_EQ(FilesBelow(root / "used").size(), 1u);
    // A file where the folder should be: the reason, exit 1.
    CliResult file = RunCli({"sample", "--out", "used/mine.txt"}, root.string());
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_NE(file.err.find("cannot create used/mine.txt"), std::string::npos) << file.err;
    fs::remove_all(root);
}

}  // namespace
}  // namespace scopra
