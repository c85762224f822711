/*
 * Tests the sources the folder tree reads from. The mount tests parse and classify literal
 * mount-table text. The listing tests work on a small real folder tree that SetUp builds and
 * TearDown removes; they call ListSubfolders directly, and through FolderListingJob on a
 * background thread with a time limit and a completion callback. The last test checks the kind and
 * path rules for nodes built by hand with the Node helper.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "selection/folder_node.h"
#include "selection/folder_tree_listing.h"
#include "selection/folder_tree_mounts.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;

TEST(FolderTreeMounts, ParsesTheKernelsTable) {
    // Four lines give three entries: the line without enough fields yields nothing. The octal
    // escape "\040" in a mount point is decoded to a space.
    std::vector<MountEntry> mounts = ParseMounts(
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
        "broken line\n"
        "//srv/share /mnt/share cifs rw 0 0\n");
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, "/media/usb stick");
    EXPECT_EQ(mounts[1].type, "vfat");
    EXPECT_EQ(mounts[2].source, "//srv/share");
}

TEST(FolderTreeMounts, DrivesInMountOrderAndSharesByServer) {
    // Besides the pseudo file systems (proc, sysfs, tmpfs), /boot/efi and the loop-mounted
    // squashfs under /snap are also missing from the volumes in the expected list below. The
    // network sources come in three forms: "//server/share" for cifs, "server:/path" for nfs4 and
    // "user@server:/path" for sshfs.
    MountTable table =
        ClassifyMounts(ParseMounts("proc /proc proc rw 0 0\n"
                                   "sysfs /sys sysfs rw 0 0\n"
                                   "/dev/vda / ext4 rw 0 0\n"
                                   "tmpfs /run tmpfs rw 0 0\n"
                                   "/dev/sdc1 /run/media/u/STICK vfat rw 0 0\n"
                                   "/dev/sda2 /mnt/zeta ext4 rw 0 0\n"
                                   "/dev/sda1 /boot/efi vfat rw 0 0\n"
                                   "tmpfs /tmp tmpfs rw 0 0\n"
                                   "/dev/sdb1 /mnt/alpha xfs rw 0 0\n"
                                   "//srv1/daten /mnt/daten cifs rw 0 0\n"
                                   "srv2:/export/archiv /mnt/archiv nfs4 rw 0 0\n"
                                   "//srv1/plugins /mnt/plugins cifs rw 0 0\n"
                                   "anna@srv3:/home/anna /mnt/anna fuse.sshfs rw 0 0\n"
                                   "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
                                   "/dev/sdd1 /mnt/zeta ext4 rw 0 0\n"));
    std::vector<std::string> points;
    for (const MountEntry& m : table.volumes)
        points.push_back(m.mountPoint);
    // "/" first; the others in mount order, a later mount on /mnt/zeta replacing the first.
    EXPECT_EQ(points,
              (std::vector<std::string>{"/", "/run/media/u/STICK", "/mnt/alpha", "/mnt/zeta"}));
    EXPECT_EQ(table.volumes[0].source, "/dev/vda");
    // Servers are listed in the order they first appear, and srv1's two shares are grouped under
    // it. For nfs the share keeps its leading slash, and for sshfs the part before "@" is dropped
    // from the server name.
    ASSERT_EQ(table.servers.size(), 3u);
    EXPECT_EQ(table.servers[0].name, "srv1");
    ASSERT_EQ(table.servers[0].shares.size(), 2u);
    EXPECT_EQ(table.servers[0].shares[0].share, "daten");
    EXPECT_EQ(table.servers[0].shares[1].mountPoint, "/mnt/plugins");
    EXPECT_EQ(table.servers[1].name, "srv2");
    EXPECT_EQ(table.servers[1].shares[0].share, "/export/archiv");
    EXPECT_EQ(table.servers[2].name, "srv3");
}

TEST(FolderTreeMounts, EmptyTableStillHasTheRoot) {
    // The root volume is present even with no mount lines at all.
    MountTable table = ClassifyMounts({});
    ASSERT_EQ(table.volumes.size(), 1u);
    EXPECT_EQ(table.volumes[0].mountPoint, "/");
}

class FolderListing : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test runs that happen at the same time apart.
        // remove_all clears anything left over from an earlier run.
        root_ = fs::temp_directory_path() / ("scopra-listing-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "full" / "inner");
        fs::create_directories(root_ / "empty");
        fs::create_directories(root_ / ".hidden");
        // Plain files never show up in a listing, and "empty" holds only a file. So among the
        // entries below, "empty" has its second flag false, while "full" and the link to it have
        // it true.
        std::ofstream(root_ / "file.txt") << "x";
        std::ofstream(root_ / "empty" / "only-a-file.txt") << "x";
        // The symlink points at "full", so its entry has the same second flag as "full" and is the
        // only one with the third flag set.
        fs::create_directory_symlink(root_ / "full", root_ / "link");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(FolderListing, ListsSubfoldersWithTheirKinds) {
    // The listing gives no order, so it is sorted by name before the comparison.
    std::optional<std::vector<SubfolderEntry>> entries = ListSubfolders(root_.string());
    ASSERT_TRUE(entries.has_value());
    std::sort(entries->begin(), entries->end(),
              [](const SubfolderEntry& a, const SubfolderEntry& b) { return a.name < b.name; });
    EXPECT_EQ(*entries, (std::vector<SubfolderEntry>{{".hidden", false, false},
                                                     {"empty", false, false},
                                                     {"full", true, false},
                                                     {"link", true, true}}));
    // A missing path or a file yields no value, not an empty list.
    EXPECT_FALSE(ListSubfolders((root_ / "missing").string()).has_value());
    EXPECT_FALSE(ListSubfolders((root_ / "file.txt").string()).has_value());
    EXPECT_TRUE(FolderExists((root_ / "link").string()));
    EXPECT_FALSE(FolderExists((root_ / "file.txt").string()));
}

TEST_F(FolderListing, AJobThatHangsIsAbandonedAtItsTimeLimit) {
    // The 400 ms lister lets the test check that WaitFor returns false after about 50 ms instead
    // of blocking until the lister finishes. Done stays false afterwards.
    auto slow = [](const std::string&) -> std::optional<std::vector<SubfolderEntry>> {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return std::vector<SubfolderEntry>{};
    };
    auto started = std::chrono::steady_clock::now();
    std::shared_ptr<FolderListingJob> job = FolderListingJob::Start(root_.string(), slow);
    EXPECT_FALSE(job->WaitFor(std::chrono::milliseconds(50)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_FALSE(job->Done());

    // Without a lister argument the job lists the real folder: the four entries of the fixture.
    std::shared_ptr<FolderListingJob> fast = FolderListingJob::Start(root_.string());
    ASSERT_TRUE(fast->WaitFor(std::chrono::seconds(5)));
    EXPECT_EQ(fast->Result()->size(), 4u);
}

TEST_F(FolderListing, AJobTellsWhenItsResultIsIn) {
    struct Seen {
        std::mutex mutex;
        std::condition_variable cv;
        std::shared_ptr<FolderListingJob> job;
        bool called = false;
        bool doneWhenCalled = false;
    };
    auto seen = std::make_shared<Seen>();
    // The lock is held across Start. The callback locks the same mutex, so it cannot read
    // seen->job before the assignment finishes; wait_for releases the lock.
    std::unique_lock lock(seen->mutex);
    seen->job = FolderListingJob::Start(root_.string(), ListSubfolders, [seen] {
        std::lock_guard inner(seen->mutex);
        seen->called = true;
        // Done is already true by the time the callback runs.
        seen->doneWhenCalled = seen->job->Done();
        seen->cv.notify_all();
    });
    ASSERT_TRUE(seen->cv.wait_for(lock, std::chrono::seconds(5), [&] { return seen->called; }));
    EXPECT_TRUE(seen->doneWhenCalled);
    EXPECT_EQ(seen->job->Result()->size(), 4u);
    seen->job.reset();  // the job's thread holds the callback, the callback the job: break it
}

// Builds a node with only kind, path and placeholder set; the other fields keep their defaults.
FolderNode Node(FolderKind kind, std::string path, bool placeholder = false) {
    FolderNode node;
    node.kind = kind;
    node.path = std::move(path);
    node.placeholder = placeholder;
    return node;
}

TEST(FolderNodeRules, KindsAndPaths) {
    FolderNode folder = Node(FolderKind::Folder, "/data");
    FolderNode desktop = Node(FolderKind::Desktop, "/home/u");
    FolderNode placeholder = Node(FolderKind::None, "", true);
    EXPECT_EQ(PathOfNode(&folder), "/data");
    EXPECT_EQ(PathOfNode(&desktop), "/home/u");
    EXPECT_EQ(KindOf(&placeholder), FolderKind::None);
    // A null node gives the kind None and an empty path.
    EXPECT_EQ(KindOf(nullptr), FolderKind::None);
    EXPECT_EQ(PathOfNode(nullptr), "");
    // For these four kinds PathOfNode returns "" even though the node has a path. IsSpecialKind is
    // true for all of them except Server, and none of them is a listed kind.
    for (FolderKind kind :
         {FolderKind::Network, FolderKind::RecycleBin, FolderKind::Computer, FolderKind::Server}) {
        FolderNode special = Node(kind, "//srv");
        EXPECT_EQ(PathOfNode(&special), "") << int(kind);
        EXPECT_EQ(IsSpecialKind(kind), kind != FolderKind::Server) << int(kind);
        EXPECT_FALSE(IsListedKind(kind)) << int(kind);
    }
    EXPECT_TRUE(IsListedKind(FolderKind::Folder));
    EXPECT_TRUE(IsListedKind(FolderKind::Desktop));
}

}  // namespace
}  // namespace scopra
