// scopra-cli stats, envelope and table, run as the built program on protocols written here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "row_encoder.h"
#include "run_cli.h"

extern char** environ;

namespace scopra {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::RunCli;

// Each test gets its own empty folder, which RunCli receives as the working directory, so the
// protocols are named by bare file names and those names appear unchanged in the output.
class CliAnalytics : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart; removing first
        // clears whatever a crashed run with the same id left, so every test starts empty.
        dir_ = fs::temp_directory_path() / ("scopra-cli-analytics-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A protocol with the BASIC lines given, optional NUMERIC code 1 value and curve.
    void Write(const std::string& name, const std::string& basic, const std::string& numeric,
               const std::vector<archive::RawSample>& curve = {}) {
        // Each BASIC line passed in must already end in a newline, since the text is appended
        // unchanged; the NUMERIC entry is the value that stats and table call numeric.1.
        std::string text = "[BASIC]\n" + basic;
        // An empty value leaves the NUMERIC section out altogether, so that protocol adds nothing
        // to numeric.1, as with c.txt below.
        if (!numeric.empty())
            text += "[NUMERIC]\nIdent4=1\nValue4=" + numeric + "\n";
        if (!curve.empty()) {
            // The curve's sample count appears twice in the Param line; the encoded rows follow,
            // numbered from Row1 upward.
            text += "[CHART]\nParam=0 0 1 1 0 0 " + std::to_string(curve.size()) + " x 0 " +
                    std::to_string(curve.size()) + " 1\n";
            int n = 0;
            for (const std::string& row : archive::EncodeRows(curve, 1))
                text += "Row" + std::to_string(++n) + "=" + row + "\n";
        }
        // Binary mode keeps the \n line ends as written; the temporary stream closes at the end of
        // this statement, before any run reads the file.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    std::string Dir() const { return dir_.string(); }

    fs::path dir_;
};

// a.txt and b.txt give numeric.1 the values 8 and 12, only a.txt has a curve, and b.txt is the
// only protocol with Result=1 (NIO), which the --result filter below relies on.
TEST_F(CliAnalytics, StatsWithLimitsGroupsAndResultFilter) {
    // 2025-06-02 08:00 and 2025-06-03 08:00 in seconds since 1980.
    Write("a.txt", "Result=0\nComponent=Welle\nTime=1433318400\nCurve=1 2 3 4 5 6 7 8\nUnitX=mm\n",
          "8");
    Write("b.txt", "Result=1\nComponent=Welle\nTime=1433404800\n", "12");
    Write("c.txt", "Result=0\nComponent=Achse\nTime=1433404800\n", "");
    // Each limits line is a key, a lower limit and an upper limit, separated by tabs; the empty
    // field gives curve.last.x no lower limit.
    std::ofstream(dir_ / "limits.tsv") << "numeric.1\t9\t20\ncurve.last.x\t\t0.5\n";
    const std::string header =
        "key\tunit\tn\tmean\tsd\tmin\tmax\tlsl\tusl\tcp\tcpk\tbelow\tabove\n";

    CliResult all = RunCli({"stats", "--limits", "limits.tsv", "a.txt", "b.txt", "c.txt"}, Dir());
    EXPECT_EQ(all.exitCode, 0) << all.err;
    // numeric.1: 8 and 12, mean 10, sd sqrt(8); Cp 11 / (6 sqrt 8), Cpk 1 / (3 sqrt 8).
    EXPECT_EQ(all.out.substr(0, header.size()), header);
    // The first value of a.txt's Curve line, 1, is curve.last.x, so n, mean, min and max are all
    // 1; one value leaves sd empty, an upper limit alone leaves Cp and Cpk empty, and 1 > 0.5
    // counts once under above.
    EXPECT_NE(all.out.find("\ncurve.last.x\tmm\t1\t1\t\t1\t1\t\t0.5\t\t\t0\t1\n"),
              std::string::npos)
        << all.out;
    EXPECT_NE(all.out.find("\ncurve.last.y\t\t1\t2\t\t2\t2\t\t\t\t\t0\t0\n"), std::string::npos);
    // The leading newline anchors the key at the start of a line, so neither the header nor a
    // longer key ending in numeric.1 can match.
    const size_t start = all.out.find("\nnumeric.1\t");
    ASSERT_NE(start, std::string::npos) << all.out;
    std::vector<std::string> fields;
    // The line runs from just after that newline to the next one; split at tabs it must give the
    // header's 13 fields, and std::getline yields no empty trailing field, which the final count
    // here never is.
    std::istringstream line(all.out.substr(start + 1, all.out.find('\n', start + 1) - start - 1));
    for (std::string field; std::getline(line, field, '\t');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 13U);
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(fields[3], "10");
    EXPECT_DOUBLE_EQ(std::stod(fields[4]), std::sqrt(8.0));
    EXPECT_EQ(fields[5] + " " + fields[6] + " " + fields[7] + " " + fields[8], "8 12 9 20");
    EXPECT_DOUBLE_EQ(std::stod(fields[9]), 11 / (6 * std::sqrt(8.0)));
    EXPECT_DOUBLE_EQ(std::stod(fields[10]), 1 / (3 * std::sqrt(8.0)));
    // 8 lies below the lower limit 9 and 12 lies between 9 and 20, hence one below and none above.
    EXPECT_EQ(fields[11] + " " + fields[12], "1 0");

    // Only a.txt is IO, so numeric.1 holds just 8: sd, Cp and Cpk are null for one value, and lsl
    // and usl are null without --limits.
    CliResult io = RunCli({"stats", "--result", "io", "--format", "json", "b.txt", "a.txt"}, Dir());
    EXPECT_EQ(io.exitCode, 0);
    EXPECT_NE(io.out.find("{\"key\":\"numeric.1\",\"unit\":\"\",\"n\":1,\"mean\":8,\"sd\":null,"
                          "\"min\":8,\"max\":8,\"lsl\":null,\"usl\":null,\"cp\":null,"
                          "\"cpk\":null,\"below\":0,\"above\":0}\n"),
              std::string::npos)
        << io.out;

    // --group day puts a group column first; c.txt shares b.txt's day but has no numeric value, so
    // that day's numeric.1 still has n 1 and mean 12.
    CliResult byDay = RunCli({"stats", "--group", "day", "a.txt", "b.txt", "c.txt"}, Dir());
    EXPECT_EQ(byDay.out.substr(0, 6), "group\t");
    EXPECT_LT(byDay.out.find("2025-06-02\tnumeric.1\t\t1\t8\t"),
              byDay.out.find("2025-06-03\tnumeric.1\t\t1\t12\t"));

    // An unreadable file is named and left out.
    CliResult missing = RunCli({"stats", "a.txt", "missing.txt"}, Dir());
    // Exit 1 marks the unreadable file, yet the readable one's statistics are still printed.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("missing.txt"), std::string::npos);
    // numeric.1 has no unit, hence the empty field between the key and n.
    EXPECT_NE(missing.out.find("\nnumeric.1\t\t1\t8\t"), std::string::npos);
}

// Every case must exit 2 and print nothing: a limits line with a non-number and a missing field, a
// missing limits file, an unknown group and result value, stats without files, an envelope of one
// point, xlsx without --out (the workbook test below succeeds with it) and the format csv.
TEST_F(CliAnalytics, UsageErrors) {
    Write("a.txt", "Result=0\n", "8");
    std::ofstream(dir_ / "bad.tsv") << "numeric.1\t1\t2\nnumeric.2\tone\n";
    const std::vector<std::vector<std::string>> cases = {
        {"stats", "--limits", "bad.tsv", "a.txt"},
        {"stats", "--limits", "none.tsv", "a.txt"},
        {"stats", "--group", "week", "a.txt"},
        {"stats", "--result", "ok", "a.txt"},
        {"stats"},
        {"envelope", "--points", "1", "a.txt"},
        {"table", "--format", "xlsx", "a.txt"},
        {"table", "--format", "csv", "a.txt"},
    };
    for (const std::vector<std::string>& args : cases) {
        CliResult r = RunCli(args, Dir());
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_TRUE(r.out.empty());
    }
    // The message points at the second line of bad.tsv, where one stands in place of a number.
    EXPECT_NE(RunCli(cases[0], Dir()).err.find("line 2 "), std::string::npos);
}

// The three curves of the envelope's hand-worked example and one far above them.
const std::vector<archive::RawSample> kA = {{0, 0}, {4, 4}, {8, 8}, {6, 2}};
const std::vector<archive::RawSample> kB = {{1, 2}, {5, 6}, {9, 6}};
const std::vector<archive::RawSample> kC = {{2, 0}, {6, 8}, {10, 4}, {7, 1}};
const std::vector<archive::RawSample> kHigh = {{2, 20}, {8, 20}};

// With --points 4 the envelope samples the common X range of the IO curves, from 2 (c's start) to
// 8 (a's end), at 2, 4, 6 and 8. At X 2, a gives 2, b gives 3 between (1,2) and (5,6), and c gives
// 0: min 0, median 2, max 3. a's turn back to (6,2) and c's to (7,1) change nothing: at X 6, a
// still gives 6.
TEST_F(CliAnalytics, EnvelopeAndRankingWorkedByHand) {
    Write("a.txt", "Result=0\n", "", kA);
    Write("b.txt", "Result=0\n", "", kB);
    Write("c.txt", "Result=0\n", "", kC);
    Write("d.txt", "Result=1\n", "", kHigh);
    // --rank adds a blank line, then each file with the root mean square of its differences from
    // the median, largest first: c differs by 2, 0, 2, 0, giving sqrt(8/4) = 1.414, and d's 18,
    // 16, 14, 14 give sqrt(243) = 15.588.
    CliResult r =
        RunCli({"envelope", "--points", "4", "--rank", "a.txt", "b.txt", "c.txt", "d.txt"}, Dir());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // d, NIO, is ranked but makes no part of the envelope: its differences 18 16 14 14.
    EXPECT_EQ(r.out,
              "x\tn\tmin\tmedian\tmax\n"
              "2\t3\t0\t2\t3\n"
              "4\t3\t4\t4\t5\n"
              "6\t3\t6\t6\t8\n"
              "8\t3\t6\t6\t8\n"
              "\n"
              "d.txt\t15.588457268119896\n"
              "c.txt\t1.4142135623730951\n"
              "a.txt\t1\n"
              "b.txt\t0.7071067811865476\n");

    // --all takes the NIO protocol into the envelope; d spans 2 to 8, so the X range stays the
    // same, and the four values sorted as 0 2 3 20 have the median 2.5.
    CliResult all =
        RunCli({"envelope", "--points", "4", "--all", "a.txt", "b.txt", "c.txt", "d.txt"}, Dir());
    // With d: at X 2 the values 2 3 0 20.
    EXPECT_TRUE(all.out.starts_with("x\tn\tmin\tmedian\tmax\n2\t4\t0\t2.5\t20\n")) << all.out;
}

// left spans X 0 to 2 and right 3 to 5, so the two share no X and nothing is printed.
TEST_F(CliAnalytics, EnvelopeWithoutCommonRangeOrCurve) {
    Write("left.txt", "Result=0\n", "", {{0, 0}, {2, 1}});
    Write("right.txt", "Result=0\n", "", {{3, 0}, {5, 1}});
    Write("none.txt", "Result=0\n", "8");
    CliResult apart = RunCli({"envelope", "left.txt", "right.txt"}, Dir());
    EXPECT_EQ(apart.exitCode, 1);
    EXPECT_TRUE(apart.out.empty());
    EXPECT_NE(apart.err.find("no common X range"), std::string::npos) << apart.err;

    // A protocol without a curve is named and left out; the others still make the envelope.
    CliResult without = RunCli({"envelope", "--points", "2", "left.txt", "none.txt"}, Dir());
    // With left.txt alone the range is 0 to 2, so two points give X 0 and 2 with n 1 and left's
    // own values; exit 1 still reports none.txt.
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_NE(without.err.find("none.txt has no curve"), std::string::npos);
    EXPECT_EQ(without.out, "x\tn\tmin\tmedian\tmax\n0\t1\t0\t0\t0\n2\t1\t1\t1\t1\n");

    // Ranked, a file that cannot be read comes last without a distance.
    CliResult ranked =
        RunCli({"envelope", "--points", "2", "--rank", "missing.txt", "left.txt"}, Dir());
    EXPECT_EQ(ranked.exitCode, 1);
    EXPECT_NE(ranked.err.find("missing.txt"), std::string::npos);
    // left.txt is the only curve and so its own median, which makes its distance 0.
    EXPECT_TRUE(ranked.out.ends_with("\n\nleft.txt\t0\nmissing.txt\t\n")) << ranked.out;

    // none.txt is the only protocol and has no curve, so no IO curve is left and the run fails.
    CliResult noIo = RunCli({"envelope", "none.txt"}, Dir());
    EXPECT_EQ(noIo.exitCode, 1);
    EXPECT_NE(noIo.err.find("no IO protocol"), std::string::npos) << noIo.err;
}

// The columns are path, time, result, component, batch and index, then the eight values of the
// Curve line in order, each Y column carrying UnitY in brackets, then numeric.1.
TEST_F(CliAnalytics, TableAsTsv) {
    Write("a.txt",
          "Result=0\nComponent=Welle\nBatch=B1\nIndex=7\nTime=1433318400\n"
          "Curve=1 2 3 4 5 6 7 8\nUnitY=kN\n",
          "8");
    // The literal is split after \xE4 because the following c would otherwise be read as another
    // hex digit of the escape; that single byte comes out as the UTF-8 ä in the table.
    Write("b.txt",
          "Result=1\nComponent=Fl\xE4"
          "che\nTime=1433404800\n",
          "12.5");
    CliResult r = RunCli({"table", "a.txt", "b.txt"}, Dir());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Result 0 shows as IO and 1 as NIO; b.txt has no batch, index or Curve, so those fields stay
    // empty.
    EXPECT_EQ(r.out,
              "path\ttime\tresult\tcomponent\tbatch\tindex\tcurve.last.x\tcurve.last.y [kN]\t"
              "curve.xmax.x\tcurve.xmax.y [kN]\tcurve.ymin.x\tcurve.ymin.y [kN]\tcurve.ymax.x\t"
              "curve.ymax.y [kN]\tnumeric.1\n"
              "a.txt\t2025-06-02T08:00:00\tIO\tWelle\tB1\t7\t1\t2\t3\t4\t5\t6\t7\t8\t8\n"
              "b.txt\t2025-06-03T08:00:00\tNIO\tFl\u00e4che\t\t\t\t\t\t\t\t\t\t\t12.5\n");
    // With --out the same bytes go to the file and standard output stays empty.
    CliResult toFile = RunCli({"table", "--out", "t.tsv", "a.txt", "b.txt"}, Dir());
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_TRUE(toFile.out.empty());
    std::ifstream in(dir_ / "t.tsv", std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), r.out);
}

// Runs python3 with the script and arguments; its standard output.
std::string RunPython(const std::string& script, const std::vector<std::string>& args,
                      const fs::path& outFile) {
    // After -c and the script, python3 puts the remaining arguments in sys.argv from index 1,
    // where the script takes the workbook path.
    std::vector<std::string> all = {"python3", "-c", script};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must stay alive and unchanged until the spawn
    // returns; data() gives the non-const char* that posix_spawnp takes.
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to outFile, created or truncated, instead of the test's own
    // output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int status = -1;
    // posix_spawnp looks python3 up on PATH; if it cannot start, no wait happens and status stays
    // -1.
    if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    // A failed start, a non-zero exit or a Python exception all yield this fixed text, which the
    // expectations below print in place of the cells.
    return status == 0 ? text.str() : std::string("python3 failed");
}

// Reads the workbook as any spreadsheet does: the zip container and the sheet's XML. Prints
// the sheet name, the frozen pane, the autofilter, and each cell as REF TYPE VALUE (type n
// for a number, s for a text, d for a number with the date style).
constexpr char kReadWorkbook[] = R"py(
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
book = z.read('xl/workbook.xml').decode()
print('sheet', re.search(r'<sheet name="([^"]*)"', book).group(1))
sheet = z.read('xl/worksheets/sheet1.xml').decode()
pane = re.search(r'<pane [^>]*>', sheet)
print('pane', pane.group(0) if pane else '')
print('filter', re.search(r'<autoFilter ref="([^"]*)"', sheet).group(1))
for cell in re.finditer(r'<c r="([A-Z]+[0-9]+)"([^>]*)>(.*?)</c>', sheet):
    ref, attrs, body = cell.groups()
    t = re.search(r' t="([^"]*)"', attrs)
    if t is None or t.group(1) == 'n':
        kind = 'd' if ' s="' in attrs else 'n'
        value = re.search(r'<v>([^<]*)</v>', body).group(1)
    else:
        kind = 's'
        value = ''.join(re.findall(r'<t[^>]*>([^<]*)</t>', body))
    print(ref, kind, value)
)py";

// a.txt's Curve ends in 8.25 and b.txt's numeric value is written -1e-3, so that both must become
// number cells, the latter as -0.001.
TEST_F(CliAnalytics, TableAsWorkbookHasNumericCells) {
    Write("a.txt",
          "Result=0\nComponent=Welle\nTime=1433318400\nCurve=1 2 3 4 5 6 7 8.25\nUnitY=kN\n", "8");
    Write("b.txt", "Result=1\nComponent=Welle\nTime=1433404800\n", "-1e-3");
    CliResult r = RunCli({"table", "--format", "xlsx", "--out", "t.xlsx", "a.txt", "b.txt"}, Dir());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::string cells =
        RunPython(kReadWorkbook, {(dir_ / "t.xlsx").string()}, dir_ / "cells.txt");
    std::map<std::string, std::string> cell;
    std::istringstream lines(cells);
    for (std::string line; std::getline(lines, line);) {
        // Each line is split at its first space into the key (a cell reference, or sheet, pane or
        // filter) and the rest.
        const size_t blank = line.find(' ');
        cell[line.substr(0, blank)] = line.substr(blank + 1);
    }
    EXPECT_EQ(cell["sheet"], "Messprotokolle") << cells;
    EXPECT_NE(cell["pane"].find("ySplit=\"1\""), std::string::npos);
    EXPECT_NE(cell["pane"].find("state=\"frozen\""), std::string::npos);
    // Columns A to O are the 15 table columns; rows 1 to 3 are the header and the two protocols.
    EXPECT_EQ(cell["filter"], "A1:O3");
    EXPECT_EQ(cell["A1"], "s path");
    EXPECT_EQ(cell["H1"], "s curve.last.y [kN]");
    EXPECT_EQ(cell["O1"], "s numeric.1");
    EXPECT_EQ(cell["A2"], "s a.txt");
    // 2025-06-02 08:00 as a spreadsheet date: day 45810 plus a third.
    EXPECT_EQ(cell["B2"].substr(0, 8), "d 45810.");
    EXPECT_EQ(cell["C2"], "s IO");
    // N2 is curve.ymax.y, the Curve line's last value.
    EXPECT_EQ(cell["N2"], "n 8.25");
    EXPECT_EQ(cell["O2"], "n 8");
    EXPECT_EQ(cell["O3"], "n -0.001");
    EXPECT_EQ(cell.count("G3"), 0U);  // b.txt has no Curve: the cell stays empty
}

}  // namespace
}  // namespace scopra
