/*
 * Checks the string helpers behind the folder tree: joining and splitting slash-separated paths,
 * folder containment, and mapping a path to the tree branch where a lookup starts. RouteOnVolume
 * picks a mount point for a path, and RouteToPath combines home, volume and network anchors into a
 * TreeRoute holding a start branch, server, share and volume index, and the remaining folder
 * names.
 */
#include "selection/folder_tree_paths.h"

#include <gtest/gtest.h>

namespace scopra {
namespace {

using Names = std::vector<std::string>;

TEST(FolderTreePaths, JoinInsideAndLookup) {
    EXPECT_EQ(JoinPath("/", "a"), "/a");
    EXPECT_EQ(JoinPath("/x", "a"), "/x/a");
    EXPECT_EQ(JoinPath("/x/", "a"), "/x/a");

    struct Inside {
        const char* path;
        const char* folder;
        bool inside;
    };
    // Containment compares whole components and is case-sensitive: "/ab" is not inside "/a",
    // "/A/b" is not inside "/a", and a relative path is inside nothing.
    for (const Inside& c :
         {Inside{"/a/b", "/a", true}, Inside{"/a", "/a", true}, Inside{"/ab", "/a", false},
          Inside{"/a", "/a/b", false}, Inside{"/a/b", "/", true}, Inside{"a/b", "/", false},
          Inside{"/A/b", "/a", false}}) {
        EXPECT_EQ(IsInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    }

    // One trailing separator is dropped, never the root's; relative paths are not looked up.
    EXPECT_EQ(LookupPath("/data/2004/"), "/data/2004");
    EXPECT_EQ(LookupPath("/data/2004"), "/data/2004");
    EXPECT_EQ(LookupPath("/"), "/");
    EXPECT_EQ(LookupPath("/data//"), "/data/");
    EXPECT_EQ(LookupPath(""), std::nullopt);
    EXPECT_EQ(LookupPath("data/2004"), std::nullopt);

    // Empty components from doubled or trailing separators are skipped.
    EXPECT_EQ(PathNames("/a//b/"), (Names{"a", "b"}));
    EXPECT_EQ(PathNames(""), Names{});
}

TEST(FolderTreePaths, HomeNetworkAndVolumeParts) {
    EXPECT_EQ(HomePathNames("/home/u/a/b", "/home/u"), (Names{"a", "b"}));
    EXPECT_EQ(HomePathNames("/home/u", "/home/u"), Names{});
    // "/home/user2" shares the text prefix "/home/u" but not a whole component, so it is not under
    // home; an empty home matches nothing.
    EXPECT_EQ(HomePathNames("/home/user2", "/home/u"), std::nullopt);
    EXPECT_EQ(HomePathNames("/home/u/a", ""), std::nullopt);

    EXPECT_EQ(NetworkPathNames("//srv/share/a"), (Names{"srv", "share", "a"}));
    EXPECT_EQ(NetworkPathNames("//"), Names{});
    EXPECT_EQ(NetworkPathNames("/srv/share"), std::nullopt);
    // A share name matches with or without one leading slash, but only as a whole and with exact
    // case.
    EXPECT_TRUE(ShareMatches("daten", "daten"));
    EXPECT_TRUE(ShareMatches("/export", "export"));
    EXPECT_FALSE(ShareMatches("/export/archiv", "export"));
    EXPECT_FALSE(ShareMatches("Daten", "daten"));

    // "/mnt/data" appears twice; for "/mnt/data/a" the longest matching point wins, and among
    // equal ones the first, index 1. "/mnt/database" falls back to "/mnt", index 2, because
    // containment is by component.
    const std::vector<std::string> points{"/", "/mnt/data", "/mnt", "/mnt/data"};
    EXPECT_EQ(RouteOnVolume("/mnt/data/a", points), (VolumeRoute{1, {"a"}}));  // longest, first
    EXPECT_EQ(RouteOnVolume("/mnt/database", points), (VolumeRoute{2, {"database"}}));
    EXPECT_EQ(RouteOnVolume("/usr/lib", points), (VolumeRoute{0, {"usr", "lib"}}));
    EXPECT_EQ(RouteOnVolume("/", points), (VolumeRoute{0, {}}));
    EXPECT_EQ(RouteOnVolume("/usr", {"/mnt"}), std::nullopt);
}

TEST(FolderTreePaths, RouteToPathStartsAtTheBranchThatHoldsThePath) {
    TreeAnchors anchors;
    anchors.home = "/home/u";
    anchors.volumes = {"/", "/mnt/data", "/home/u/stick"};
    anchors.network = true;
    anchors.servers = {{"srv1", {"daten", "/export"}}, {"srv2", {"x"}}};

    struct Case {
        const char* path;
        TreeRoute route;
    };
    using enum RouteStart;
    // Route fields are start, server index, share index, volume index, then names;
    // "//srv1/export/a" gives server 0, share 1 ("/export") and "a". An unknown server stops at
    // the network node and an unknown share at the server, both with no names left.
    const Case cases[] = {
        {"/home/u", {kDesktop, 0, 0, 0, {}}},
        {"/home/u/data/2004", {kDesktop, 0, 0, 0, {"data", "2004"}}},
        // The home folder goes before a volume mounted inside it.
        {"/home/u/stick/a", {kDesktop, 0, 0, 0, {"stick", "a"}}},
        {"/home/user2/x", {kVolume, 0, 0, 0, {"home", "user2", "x"}}},
        {"/mnt/data/a/b", {kVolume, 0, 0, 1, {"a", "b"}}},
        {"/", {kVolume, 0, 0, 0, {}}},
        {"//", {kNetwork, 0, 0, 0, {}}},
        {"//srv9/daten", {kNetwork, 0, 0, 0, {}}},
        {"//srv1", {kServer, 0, 0, 0, {}}},
        {"//srv1/missing/a", {kServer, 0, 0, 0, {}}},
        {"//srv1/daten/a/b", {kShare, 0, 0, 0, {"a", "b"}}},
        {"//srv1/export/a", {kShare, 0, 1, 0, {"a"}}},
        {"//srv2/x", {kShare, 1, 0, 0, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RouteToPath(c.path, anchors), c.route) << c.path;
    }

    // Without a network node a network path has no start; without a home folder a path there
    // lies on a volume; without a volume that holds it, nowhere.
    anchors.network = false;
    EXPECT_EQ(RouteToPath("//srv1/daten", anchors).start, kNone);
    anchors.home.clear();
    // With no home, the path resolves on volume "/" and keeps every component.
    EXPECT_EQ(RouteToPath("/home/u/a", anchors), (TreeRoute{kVolume, 0, 0, 0, {"home", "u", "a"}}));
    anchors.volumes = {"/mnt"};
    EXPECT_EQ(RouteToPath("/home/u/a", anchors).start, kNone);
}

}  // namespace
}  // namespace scopra
