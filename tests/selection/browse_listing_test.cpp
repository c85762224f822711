/*
 * Checks ListProtocolFolder on folders built by the archive fixture: which entries a listing
 * keeps, in what order, and which summary fields a kept protocol carries. Pipes and endless device
 * links under protocol names are expected to be dropped, not read.
 */
#include "selection/browse_listing.h"

#include <gtest/gtest.h>

#include "archive_fixture.h"

namespace scopra {
namespace {

using BrowseListingTest = testing::ArchiveFixture;

TEST_F(BrowseListingTest, ListsFoldersAndProtocolsWithATime) {
    MakeFolder("dir/Zeta");
    MakeFolder("dir/.hidden");
    MakeFolder("dir/alpha.txt");  // a folder, whatever its name
    WriteProtocol("dir/b~1.txt", 1000, 2, "Caption=S1\r\nRemark=R\r\n");
    WriteProtocol("dir/A~1.TXT", 900);
    WriteProtocol("dir/zero.txt", 0);
    WriteProtocol("dir/.dot.txt", 900);
    WriteFile("dir/other.csv", "[BASIC]\r\nTime=5\r\n");
    WriteFile("dir/empty.txt", "");

    // Of nine entries four remain: the hidden folder and the dot-named, zero-time, non-.txt and
    // empty files drop out, while a folder named like a protocol and an upper-case .TXT stay.
    std::vector<BrowseEntry> entries = ListProtocolFolder(Root() + "dir");
    ASSERT_EQ(entries.size(), 4u);
    // Folders come first; "Zeta" before "alpha.txt" shows upper case sorting before lower case.
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[0].name, "Zeta");
    EXPECT_TRUE(entries[1].isFolder);
    EXPECT_EQ(entries[1].name, "alpha.txt");
    EXPECT_EQ(entries[2].name, "A~1.TXT");
    EXPECT_EQ(entries[3].name, "b~1.txt");
    EXPECT_EQ(entries[3].time, 1000);
    EXPECT_EQ(entries[3].result, 2);
    EXPECT_EQ(entries[3].caption, "S1");
    EXPECT_EQ(entries[3].remark, "R");

    // A folder that does not exist gives an empty listing, not an error.
    EXPECT_TRUE(ListProtocolFolder(Root() + "missing").empty());
}

TEST_F(BrowseListingTest, PipesAndDevicesAreLeftOut) {
    MakePipe("dir/pipe.txt");
    MakeEndlessLink("dir/zero.txt");
    WriteProtocol("dir/p.txt", 1000);
    std::vector<BrowseEntry> entries = ListProtocolFolder(Root() + "dir");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "p.txt");
}

}  // namespace
}  // namespace scopra
