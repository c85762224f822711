/*
 * Tests the comparisons used to sort result and browse lists. Text comparison folds only ASCII
 * letters. Found protocols compare per column, with a stable sort. Folders in a browse list
 * compare equal to protocols on every column except the name.
 */
#include "selection/list_order.h"

#include <gtest/gtest.h>

namespace scopra {
namespace {

TEST(ListOrderTest, TextsFoldOnlyAsciiLetters) {
    EXPECT_EQ(CompareTextNoCase("abc", "ABC"), 0);
    EXPECT_LT(CompareTextNoCase("abc", "ABD"), 0);
    EXPECT_LT(CompareTextNoCase("ab", "abc"), 0);
    EXPECT_LT(CompareTextNoCase("a", "_"), 0);     // folded to "A" (65) before "_" (95)
    EXPECT_GT(CompareTextNoCase("\xE4", "z"), 0);  // "ä" stays its code, after every letter
    // Bytes outside ASCII are not folded, so two different ones never compare equal.
    EXPECT_NE(CompareTextNoCase("\xE4", "\xC4"), 0);
}

TEST(ListOrderTest, FoundRowsByColumn) {
    // The two rows differ in case only in the station, so the Station column compares equal. The
    // measure times are 500 and 100, and the results are 0 and 1.
    FoundProtocol a{"b~2.txt", "2024/0101/Welle", 500, 0, "Presse", ""};
    FoundProtocol b{"B~10.txt", "2024/0101/lager", 100, 1, "presse", "x"};
    EXPECT_GT(CompareFound(a, b, FoundColumn::FileName), 0);  // "2" after "1"
    EXPECT_GT(CompareFound(a, b, FoundColumn::Folder), 0);
    EXPECT_GT(CompareFound(a, b, FoundColumn::MeasureDate), 0);
    EXPECT_LT(CompareFound(a, b, FoundColumn::Result), 0);  // "IO" before "NIO"
    EXPECT_EQ(CompareFound(a, b, FoundColumn::Station), 0);
    EXPECT_LT(CompareFound(a, b, FoundColumn::Remark), 0);

    std::vector<FoundProtocol> rows{a, b, FoundProtocol{"c.txt", "", 500, 0, "", ""}};
    // With true the rows come out latest first: the two rows at 500 keep their input order, and
    // the row at 100 goes last.
    SortFound(rows, FoundColumn::MeasureDate, true);
    EXPECT_EQ(rows[0].fileName, "b~2.txt");  // equal times keep their order
    EXPECT_EQ(rows[1].fileName, "c.txt");
    EXPECT_EQ(rows[2].fileName, "B~10.txt");
}

TEST(ListOrderTest, FoldersAreEqualToEverythingButByName) {
    BrowseEntry folder{true, "Archiv", 0, 0, "", ""};
    BrowseEntry protocol{false, "a~1.txt", 800, 1, "Presse", "r"};
    EXPECT_LT(CompareBrowseEntries(folder, protocol, BrowseColumn::Name), 0);  // "r" before "~"
    for (BrowseColumn column : {BrowseColumn::MeasureDate, BrowseColumn::Result,
                                BrowseColumn::Station, BrowseColumn::Remark}) {
        // The zero holds in both directions, so a folder placed among protocols never moves on
        // these columns.
        EXPECT_EQ(CompareBrowseEntries(folder, protocol, column), 0);
        EXPECT_EQ(CompareBrowseEntries(protocol, folder, column), 0);
    }
    BrowseEntry earlier{false, "b.txt", 700, 0, "", ""};
    // The comparison is by measure time, 800 against 700.
    EXPECT_GT(CompareBrowseEntries(protocol, earlier, BrowseColumn::MeasureDate), 0);
}

}  // namespace
}  // namespace scopra
