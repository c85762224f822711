/*
 * Tests the protocol list helpers. ReadListRow turns one protocol file into a list row or nothing.
 * SortedOrder and CompareListText order rows by column, and BundledRows picks rows by component.
 * Each test writes its files into its own temporary folder, named from the random seed and the
 * test name, and removes it in TearDown.
 */
#include "display/protocol_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace scopra {
namespace {

namespace fs = std::filesystem;

class ProtocolListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("scopra-list-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode writes bytes such as 0xFC unchanged, without newline translation.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Fills only the fields the sorting tests read; device is parsed from its text with atoi, so
    // "-5" gives -5.
    static ProtocolListRow Row(int32_t time, const std::string& batch, const std::string& device) {
        ProtocolListRow r;
        r.time = time;
        r.texts[kColumnBatch] = batch;
        r.texts[kColumnDevice] = device;
        r.device = std::atoi(device.c_str());
        return r;
    }
    fs::path dir;
};

TEST_F(ProtocolListTest, FilesWithoutBasicHaveNoRowAndMissingResultIsNio) {
    // A row needs a [BASIC] section holding at least one key. Other sections, a bare header or a
    // missing file give no row.
    EXPECT_FALSE(ReadListRow(Write("a.txt", "[CHART]\nParam=1\n")));
    EXPECT_FALSE(ReadListRow(Write("b.txt", "[BASIC]\n")));  // a header alone is no section
    EXPECT_FALSE(ReadListRow((dir / "missing.txt").string()));
    // Device=0x10 reads as 16, and the Latin-1 byte 0xFC comes out as UTF-8 ü. With no Result key,
    // the result is NIO with icon 1.
    const auto row =
        ReadListRow(Write("c.txt",
                          "[BASIC]\nTime=99\nComponent=Welle\nDevice=0x10\nRemark=Pr\xfc"
                          "fteil\nProgram=17\n"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->icon, 1);
    EXPECT_EQ(row->texts[kColumnResult], "NIO");
    EXPECT_EQ(row->time, 99);
    EXPECT_EQ(row->device, 16);
    EXPECT_EQ(row->texts[kColumnRemark], "Prüfteil");
    EXPECT_EQ(row->texts[kColumnProgram], "17");
    const auto io = ReadListRow(Write("d.txt", "[BASIC]\nResult=0\n"));
    ASSERT_TRUE(io);
    EXPECT_EQ(io->icon, 0);
    EXPECT_EQ(io->texts[kColumnResult], "IO");
}

// A deep archive path is kept whole: a cut path would name no file and show the defaults.
TEST_F(ProtocolListTest, LongPathsAreKeptWhole) {
    // A 100-character folder plus a 200-character name pushes the path past 255 characters.
    const std::string name(200, 'x');
    const fs::path sub = dir / std::string(100, 'y');
    fs::create_directories(sub);
    const fs::path p = sub / (name + ".txt");
    std::ofstream(p) << "[BASIC]\nTime=1\n";
    const auto row = ReadListRow(p.string());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->path, p.string());
    EXPECT_GT(row->path.size(), 255u);
}

TEST_F(ProtocolListTest, SortingRules) {
    const ProtocolListRow a = Row(30, "9", "10");
    const ProtocolListRow b = Row(10, "10", "9");
    const ProtocolListRow c = Row(20, "abc", "100");
    const ProtocolListRow d = Row(20, "ABD", "-5");
    const std::vector<const ProtocolListRow*> rows = {&a, &b, &c, &d};
    // Times 10, 20, 20, 30 give b, c, d, a. The tie between c and d keeps input order in both
    // directions.
    EXPECT_EQ(SortedOrder(rows, kColumnDate, false), (std::vector<size_t>{1, 2, 3, 0}));
    EXPECT_EQ(SortedOrder(rows, kColumnDate, true), (std::vector<size_t>{0, 2, 3, 1}));
    // Device numbers sort by value (9 before 10), batches as text ("10" before "9").
    EXPECT_EQ(SortedOrder(rows, kColumnDevice, false), (std::vector<size_t>{3, 1, 0, 2}));
    // Batches compare as text without case: "10", "9", "abc", "ABD".
    EXPECT_EQ(SortedOrder(rows, kColumnBatch, false), (std::vector<size_t>{1, 0, 2, 3}));
    EXPECT_LT(CompareListText("abc", "ABD"), 0);
    EXPECT_EQ(CompareListText("Welle", "WELLE"), 0);
    // 'Z' (0x5A) is below '_' (0x5F) but 'z' (0x7A) is above it, so this result shows letters are
    // compared upper-cased.
    EXPECT_LT(CompareListText("Z", "_"), 0) << "letters compare as capitals";
    EXPECT_LT(CompareListText("ab", "abc"), 0);
    // 0xE4 sorts after 'z' (0x7A), which holds only if the byte is read as unsigned.
    EXPECT_GT(CompareListText("\xe4", "z"), 0) << "other characters by their code";
}

TEST_F(ProtocolListTest, BundlingTakesExactComponentsOrAll) {
    ProtocolListRow a, b, c, d;
    a.component = "Welle";
    b.component = "welle";
    c.component = "Welle";
    d.component = "Achse";
    const std::vector<const ProtocolListRow*> rows = {&a, &b, &c, &d};
    // With row 2 as reference, exact matching finds the other "Welle" but not "welle", and leaves
    // out row 2 itself. true lists every other row, and an index past the end gives nothing.
    EXPECT_EQ(BundledRows(rows, 2, false), std::vector<size_t>{0});
    EXPECT_EQ(BundledRows(rows, 2, true), (std::vector<size_t>{0, 1, 3}));
    EXPECT_TRUE(BundledRows(rows, 9, true).empty());
}

}  // namespace
}  // namespace scopra
