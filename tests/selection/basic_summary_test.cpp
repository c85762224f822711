#include "selection/basic_summary.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "protocol/load_protocol.h"

namespace scopra {
namespace {

using BasicSummaryTest = testing::ArchiveFixture;

std::string CurveRows(int rows) {
    std::string text = "[CHART]\r\nParam=0 0 1 1 0 0 1000\r\n";
    for (int i = 1; i <= rows; ++i)
        text += "Row" + std::to_string(i) + "=" + std::string(200, '7') + "\r\n";
    return text;
}

TEST_F(BasicSummaryTest, StopsAtTheSectionAfterBasic) {
    const std::string path =
        WriteFile("p.txt", "[BASIC]\r\nTime=100\r\nResult=2\r\nCaption=Presse 3\r\nRemark=ok\r\n" +
                               CurveRows(500));
    size_t bytesRead = 0;
    std::optional<std::string> prefix = ReadThroughFirstBasic(path, &bytesRead);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(*prefix, "[BASIC]\r\nTime=100\r\nResult=2\r\nCaption=Presse 3\r\nRemark=ok\r\n");
    EXPECT_LE(bytesRead, 1024u);

    std::optional<ProtocolSummary> summary = ReadProtocolSummary(path);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->time, 100);
    EXPECT_EQ(summary->result, 2);
    EXPECT_EQ(summary->caption, "Presse 3");
    EXPECT_EQ(summary->remark, "ok");
}

// The prefix reader and the full reader must agree on every file, whatever its shape.
TEST_F(BasicSummaryTest, AgreesWithTheFullReader) {
    const std::string padding(3000, 'x');
    const char* const texts[] = {
        // keys found without regard to case; names are not trimmed
        "[basic]\r\nresult=1\r\ntime=$10\r\nCaption =no\r\n[WINDOW]\r\nResult1=0\r\n",
        // only the first BASIC counts
        "[BASIC]\r\nTime=5\r\n[CHART]\r\nRow1=1\r\n[BASIC]\r\nTime=6\r\nResult=1\r\n",
        // an empty first BASIC hides the second
        "[BASIC]\r\n[BASIC]\r\nTime=6\r\n",
        // BASIC after other sections, LF and CR line ends
        "[CHART]\nRow1=1\n[BASIC]\rTime=77\rResult=3\r[PLUGIN1]\rResult=1 X\r",
        // no BASIC at all; malformed and trailing-blank integers
        "[CHART]\r\nTime=5\r\n",
        "[BASIC]\r\nTime=12 \r\nResult=x\r\n",
        "[BASIC]\r\nTime=-7\r\nResult=0x2\r\n;[CHART]\r\n[BASIC\r\nRemark=r\r\n",
        // no line end after the last line, empty file
        "[BASIC]\r\nTime=9",
        "",
    };
    int n = 0;
    for (const char* text : texts) {
        const std::string name = "case" + std::to_string(n++) + ".txt";
        const std::string path = WriteFile(name, text);
        std::optional<ProtocolSummary> summary = ReadProtocolSummary(path);
        ProtocolBasics basics = LoadProtocolBasics(path);
        ASSERT_TRUE(summary) << name;
        EXPECT_EQ(summary->time, basics.time) << name;
        EXPECT_EQ(summary->result, basics.resultPresent ? basics.result : 0) << name;
        EXPECT_EQ(summary->caption, basics.caption) << name;
        EXPECT_EQ(summary->remark, basics.remark) << name;
    }
}

TEST_F(BasicSummaryTest, HeadersAcrossChunkBoundaries) {
    // Place the header after BASIC so that it straddles the first chunk's end at every offset
    // around it: the prefix must end exactly before it.
    for (size_t pad = 1000; pad < 1040; ++pad) {
        const std::string basic = "[BASIC]\r\nTime=1\r\nRemark=" + std::string(pad, 'r') + "\r\n";
        const std::string path = WriteFile("p.txt", basic + "[CHART]\r\nRow1=1\r\n");
        size_t bytesRead = 0;
        std::optional<std::string> prefix = ReadThroughFirstBasic(path, &bytesRead);
        ASSERT_TRUE(prefix);
        EXPECT_EQ(*prefix, basic) << pad;
    }
    // A line that only looks like a header when cut at the first chunk's end (1024 bytes).
    const std::string basic = "[BASIC]\r\nTime=1\r\nRemark=" + std::string(995, 'r') + "\r\n";
    ASSERT_EQ(basic.size() + 3, 1024u);
    const std::string tricky = basic + "[X]" + std::string(3000, 'y') + "\r\nTime=2\r\n";
    std::optional<std::string> prefix = ReadThroughFirstBasic(WriteFile("t.txt", tricky), nullptr);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(*prefix, tricky);
}

// Random texts made of the characters that matter to sections and keys, some long enough to
// cross the first chunk's end: the prefix must always give what the whole file gives.
TEST_F(BasicSummaryTest, RandomTextsAgreeWithTheWholeFile) {
    const std::string pieces[] = {"[BASIC]",
                                  "[basic]",
                                  "[CHART]",
                                  "[",
                                  "]",
                                  "\r",
                                  "\n",
                                  "\r\n",
                                  "Time=",
                                  "Result=",
                                  "7",
                                  "x",
                                  ";",
                                  "=",
                                  "Caption=",
                                  "Remark=",
                                  std::string(300, 'r')};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::string path = Root() + "random.txt";
    for (int round = 0; round < 250; ++round) {
        std::string text;
        const size_t count = next() % 40;
        for (size_t i = 0; i < count; ++i)
            text += pieces[next() % std::size(pieces)];
        WriteFile("random.txt", text);
        const std::optional<ProtocolSummary> summary = ReadProtocolSummary(path);
        const ProtocolSummary whole = SummaryFromIni(ProtocolIni::FromBytes(text));
        ASSERT_TRUE(summary);
        ASSERT_EQ(summary->time, whole.time) << text;
        ASSERT_EQ(summary->result, whole.result) << text;
        ASSERT_EQ(summary->caption, whole.caption) << text;
        ASSERT_EQ(summary->remark, whole.remark) << text;
    }
}

TEST_F(BasicSummaryTest, ReadsRegularFilesOnly) {
    for (const std::string& path : {MakePipe("pipe.txt"), MakeEndlessLink("zero.txt")}) {
        std::string error;
        EXPECT_FALSE(ReadProtocolSummary(path, nullptr, &error)) << path;
        EXPECT_EQ(error, "not a regular file");
    }
}

// A line that starts with "[" and has no end used to be scanned again from its start with
// every chunk read (quadratic: 100 MB took a minute), and the whole file was read. Now each
// byte is looked at once and no more than the limit is read.
TEST_F(BasicSummaryTest, ReadsNoMoreThanTheLimit) {
    namespace fs = std::filesystem;
    constexpr uintmax_t kLarge = 100u * 1024 * 1024;  // sparse: costs no disk space
    const std::string open = WriteFile("open.txt", "[BASIC]\r\nTime=5\r\n[");
    fs::resize_file(open, kLarge);
    size_t bytesRead = 0;
    std::optional<std::string> prefix = ReadThroughFirstBasic(open, &bytesRead);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(*prefix, "[BASIC]\r\nTime=5\r\n");
    EXPECT_LE(bytesRead, kSummaryReadLimit);

    // A line cut by the limit is left out; the lines before it count.
    const std::string remark = WriteFile("remark.txt", "[BASIC]\r\nTime=6\r\nRemark=");
    fs::resize_file(remark, kLarge);
    std::optional<ProtocolSummary> summary = ReadProtocolSummary(remark);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->time, 6);
    EXPECT_EQ(summary->remark, "");

    // A header within the limit still ends the prefix, however far down.
    const std::string far = "[BASIC]\r\nTime=7\r\nRemark=" + std::string(900000, 'r') + "\r\n";
    const std::string farPath = WriteFile("far.txt", far + "[CHART]\r\n");
    fs::resize_file(farPath, kLarge);
    prefix = ReadThroughFirstBasic(farPath, nullptr);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(*prefix, far);
}

TEST_F(BasicSummaryTest, UnreadableFilesGiveNoSummary) {
    std::string error;
    EXPECT_FALSE(ReadProtocolSummary(Root() + "missing.txt", nullptr, &error));
    EXPECT_FALSE(error.empty());
    MakeFolder("folder.txt");
    EXPECT_FALSE(ReadProtocolSummary(Root() + "folder.txt"));
}

}  // namespace
}  // namespace scopra
