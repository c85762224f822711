/*
 * Tests how TFolderTree builds its desktop, computer, network and recycle-bin nodes, sorts and
 * names them, and resolves paths to nodes with SelectPath. It also tests that the tree follows
 * folders created and removed on disk and lists folders away from the window's thread, giving up
 * after the listing timeout or on a failed listing. The fixture builds a temporary root with a
 * home folder and two volumes and feeds the tree a mount table from mounts_, so no machine state
 * enters. Tests that need a slow or failing listing change env_.lister, wrapping ListSubfolders,
 * and pass env_ back through SetEnvironment before SetActive.
 */
#include "selection/folder_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "qt_test_environment.h"

namespace scopra {
namespace {

// A home folder and two volumes of its own, so the tree does not depend on the machine.
class FolderTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test::NewTempFolder(QStringLiteral("tree"));
        home_ = root_ + QStringLiteral("/home");
        // The nested data/2004/0508 serves the deep selections, the mixed-case and hidden names
        // the sort order, and volB/x and volA lie outside home as mount points.
        for (const char* folder : {"home/data/2004/0508", "home/beta", "home/Alpha", "home/gamma",
                                   "home/.config", "volB/x", "volA"}) {
            QDir(root_).mkpath(QString::fromLatin1(folder));
        }
        TFolderTree::Environment env;
        env.desktopPath = home_;
        QString mounts = QStringLiteral(
                             "/dev/vda / ext4 rw 0 0\n"
                             "/dev/sdb1 %1/volB ext4 rw 0 0\n"
                             "/dev/sda1 %1/volA ext4 rw 0 0\n"
                             "//server1/archiv %1/volA cifs rw 0 0\n")
                             .arg(root_);
        // volA is mounted twice: the later network mount hides the local one.
        mounts_ = mounts.toStdString();
        // The lambda reads mounts_ through this on each call; tree_ is declared after mounts_, so
        // it is destroyed first and never reads a destroyed string.
        env.mountTable = [this] { return mounts_; };
        env.listingTimeout = std::chrono::milliseconds(1500);
        // A copy kept so a test can swap the lister or timeout and hand the whole environment back
        // to the tree.
        env_ = env;
        tree_.SetEnvironment(env);
    }

    // Returns the display texts of the children in tree order, which the sort checks compare
    // against.
    QStringList ChildTexts(QTreeWidgetItem* node) {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
    // Returns the first child showing exactly this text, or nullptr if there is none.
    QTreeWidgetItem* ChildNamed(QTreeWidgetItem* node, const QString& text) {
        for (int i = 0; i < node->childCount(); ++i) {
            if (node->child(i)->text(0) == text)
                return node->child(i);
        }
        return nullptr;
    }

    QString root_;
    QString home_;
    std::string mounts_;
    TFolderTree::Environment env_;
    TFolderTree tree_;
};

TEST_F(FolderTreeTest, BuildsTheSpecialNodesWithTheirKindsAndPaths) {
    tree_.SetFolderOptions(foNetworkNeighborhood | foRecycleBin);
    tree_.SetActive(true);
    QTreeWidgetItem* desktop = tree_.DesktopNode();
    ASSERT_NE(desktop, nullptr);
    // The desktop is the only top-level item; computer, network and recycle bin hang below it.
    EXPECT_EQ(tree_.topLevelItemCount(), 1);
    EXPECT_EQ(tree_.NodeKind(desktop), fkDesktop);
    EXPECT_EQ(tree_.PathOf(desktop), home_);
    EXPECT_EQ(tree_.NodeKind(tree_.ComputerNode()), fkComputer);
    EXPECT_EQ(tree_.PathOf(tree_.ComputerNode()), "");
    EXPECT_EQ(tree_.NodeKind(tree_.NetworkNode()), fkNetwork);
    // The network node has the pseudo path "//" but no file-system path, which is why the select
    // form keeps OK disabled on it.
    EXPECT_EQ(tree_.NodePath(tree_.NetworkNode()), "//");
    EXPECT_EQ(tree_.PathOf(tree_.NetworkNode()), "");
    EXPECT_EQ(tree_.NodeKind(tree_.RecycleBinNode()), fkRecycleBin);
    EXPECT_EQ(tree_.NodeKind(nullptr), fkNone);
    EXPECT_TRUE(desktop->isExpanded());
    EXPECT_TRUE(tree_.ComputerNode()->isExpanded());

    QTreeWidgetItem* server = tree_.NetworkNode()->child(0);
    EXPECT_EQ(tree_.NodeKind(server), fkServer);
    EXPECT_EQ(tree_.NodePath(server), "//server1");
    EXPECT_EQ(tree_.PathOf(server), "");
    // The server's share is mounted at volA, so its node resolves to that mount point.
    EXPECT_EQ(tree_.PathOf(server->child(0)), root_ + QStringLiteral("/volA"));

    // Clearing the options removes the network and recycle-bin nodes from the active tree;
    // deactivating then removes every item.
    tree_.SetFolderOptions(0);
    EXPECT_EQ(tree_.NetworkNode(), nullptr);
    EXPECT_EQ(tree_.RecycleBinNode(), nullptr);
    tree_.SetActive(false);
    EXPECT_EQ(tree_.topLevelItemCount(), 0);
}

TEST_F(FolderTreeTest, DrivesKeepMountOrderWhileFoldersAreSortedByName) {
    tree_.SetFolderOptions(foNetworkNeighborhood | foRecycleBin);
    tree_.SetActive(true);
    // Listing is asynchronous, so the desktop's folders appear only after this wait.
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(tree_.DesktopNode()); }));
    QStringList drives = ChildTexts(tree_.ComputerNode());
    // The drives follow the mount table ("/" before volB) rather than name order; volA is absent
    // here because it appears under the server instead.
    EXPECT_EQ(drives,
              (QStringList{QStringLiteral("Dateisystem"), root_ + QStringLiteral("/volB")}));
    QStringList desktop = ChildTexts(tree_.DesktopNode());
    EXPECT_EQ(desktop.mid(3), (QStringList{QStringLiteral(".config"), QStringLiteral("Alpha"),
                                           QStringLiteral("beta"), QStringLiteral("data"),
                                           QStringLiteral("gamma")}));
    // Only the kinds of the first three children are checked, not their order among themselves.
    for (int i = 0; i < 3; ++i) {
        TFolderKind kind = tree_.NodeKind(tree_.DesktopNode()->child(i));
        EXPECT_TRUE(kind == fkComputer || kind == fkNetwork || kind == fkRecycleBin) << i;
    }
    // The display mode changes the shown text only; PathOf still gives the on-disk spelling.
    tree_.SetDisplayMode(dmUppercase);
    EXPECT_TRUE(ChildTexts(tree_.DesktopNode()).contains(QStringLiteral("ALPHA")));
    EXPECT_EQ(tree_.PathOf(ChildNamed(tree_.DesktopNode(), QStringLiteral("ALPHA"))),
              home_ + QStringLiteral("/Alpha"));
}

TEST_F(FolderTreeTest, SelectPathRules) {
    tree_.SetActive(true);
    // SelectPath reaches a folder three levels below the desktop without any earlier expansion or
    // wait.
    QTreeWidgetItem* deep = tree_.SelectPath(home_ + QStringLiteral("/data/2004/0508"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(tree_.SelectedPath(), home_ + QStringLiteral("/data/2004/0508"));
    // One trailing separator is dropped: the same node.
    EXPECT_EQ(tree_.SelectPath(home_ + QStringLiteral("/data/2004/0508/")), deep);
    // Paths are compared with their case, as the file system does.
    EXPECT_EQ(tree_.SelectedPath(), home_ + QStringLiteral("/data/2004/0508"));
    // "DATA" matches no child because "data" differs in case, so the deepest match is the desktop
    // itself.
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(home_ + QStringLiteral("/DATA"))), home_);
    // Missing last folders: the deepest existing one.
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(home_ + QStringLiteral("/data/2004/0999/x"))),
              home_ + QStringLiteral("/data/2004"));
    // Outside the home folder through the computer's volumes, the longest mount point first.
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(root_ + QStringLiteral("/volB/x"))),
              root_ + QStringLiteral("/volB/x"));
    // The node above volB/x is the volB drive, and it reports the folder kind.
    EXPECT_EQ(tree_.NodeKind(tree_.SelectPath(root_ + QStringLiteral("/volB/x"))->parent()),
              fkFolder);
    // "/" resolves to the drive of the root mount, shown as "Dateisystem".
    EXPECT_EQ(tree_.SelectPath(QStringLiteral("/"))->text(0), "Dateisystem");
    // Empty and relative paths select nothing.
    EXPECT_EQ(tree_.SelectPath(QString()), nullptr);
    // An empty path also clears the current item, which is why SelectedPath is empty below.
    EXPECT_EQ(tree_.currentItem(), nullptr);
    EXPECT_EQ(tree_.SelectPath(QStringLiteral("data")), nullptr);
    EXPECT_EQ(tree_.SelectedPath(), "");
}

TEST_F(FolderTreeTest, AVanishedFolderIsNotSelected) {
    tree_.SetActive(true);
    ASSERT_NE(tree_.SelectPath(home_ + QStringLiteral("/beta")), nullptr);
    ASSERT_TRUE(QDir(home_ + QStringLiteral("/beta")).removeRecursively());
    // The node listed before the removal is still found, so only a check against the disk can
    // reject it.
    EXPECT_EQ(tree_.FindNode(home_ + QStringLiteral("/beta"), false) != nullptr, true);
    // Found by its listed node, gone on disk: nothing is selected.
    QTreeWidgetItem* selected = tree_.SelectPath(home_ + QStringLiteral("/beta"));
    EXPECT_TRUE(selected == nullptr || tree_.PathOf(selected) == home_);
}

TEST_F(FolderTreeTest, FoldersCreatedAndRemovedAppearAndDisappearByThemselves) {
    tree_.SetActive(true);
    QTreeWidgetItem* data = tree_.SelectPath(home_ + QStringLiteral("/data/2004"));
    ASSERT_NE(data, nullptr);
    // Expanding starts the listing of the node's children.
    data->setExpanded(true);
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(data); }));
    EXPECT_EQ(ChildTexts(data), QStringList{QStringLiteral("0508")});

    // Nothing tells the tree about this folder; it has to notice the change on disk itself.
    QDir(home_).mkpath(QStringLiteral("data/2004/0101"));
    EXPECT_TRUE(test::WaitUntil([&] { return ChildTexts(data).size() == 2; }));
    EXPECT_EQ(ChildTexts(data), (QStringList{QStringLiteral("0101"), QStringLiteral("0508")}));
    EXPECT_TRUE(data->isExpanded());

    QDir(home_).rmdir(QStringLiteral("data/2004/0508"));
    EXPECT_TRUE(test::WaitUntil([&] { return ChildTexts(data).size() == 1; }));
    EXPECT_EQ(ChildTexts(data), QStringList{QStringLiteral("0101")});
}

TEST_F(FolderTreeTest, AChangeWhileTheFolderIsBeingListedIsNotLost) {
    // The listing reads the folder, then takes a while to come back: a folder created in that
    // moment is not in its result and must be picked up by another listing.
    auto read = std::make_shared<std::atomic<int>>(0);
    // Reads beta's folder first, then sleeps 300 ms, so any folder created during the sleep is
    // missing from that result; read counts the listings of beta.
    env_.lister = [read](const std::string& path) -> std::optional<std::vector<SubfolderEntry>> {
        auto result = ListSubfolders(path);
        if (path.ends_with("/beta")) {
            ++*read;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return result;
    };
    tree_.SetEnvironment(env_);
    tree_.SetActive(true);
    QTreeWidgetItem* beta = tree_.SelectPath(home_ + QStringLiteral("/beta"));
    ASSERT_NE(beta, nullptr);
    beta->setExpanded(true);
    // This first listing of beta leaves read at 1.
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(beta) && !tree_.IsLoading(beta); }));

    QDir(home_).mkpath(QStringLiteral("beta/first"));
    // At two reads the refresh caused by "first" has already read the folder, so "second" is
    // created during its sleep and only a further listing can show it.
    ASSERT_TRUE(test::WaitUntil([&] { return *read == 2; }));  // the refresh has read the folder
    QDir(home_).mkpath(QStringLiteral("beta/second"));
    EXPECT_TRUE(test::WaitUntil([&] { return ChildTexts(beta).size() == 2; }));
    EXPECT_EQ(ChildTexts(beta), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(FolderTreeTest, AListingThatFailsLeavesTheNodeClosed) {
    // As for a folder the user may not read: the listing reports an error.
    env_.lister = [](const std::string& path) -> std::optional<std::vector<SubfolderEntry>> {
        if (path.ends_with("/gamma")) {
            // An empty optional is the lister's failure result.
            return std::nullopt;
        }
        return ListSubfolders(path);
    };
    tree_.SetEnvironment(env_);
    tree_.SetActive(true);
    QTreeWidgetItem* gamma = tree_.SelectPath(home_ + QStringLiteral("/gamma"));
    ASSERT_NE(gamma, nullptr);
    bool failed = false;
    // ChildrenLoaded reports each listed node with its success; only a failure of gamma sets the
    // flag.
    QObject::connect(&tree_, &TFolderTree::ChildrenLoaded, [&](QTreeWidgetItem* node, bool ok) {
        failed = failed || (node == gamma && !ok);
    });
    gamma->setExpanded(true);
    ASSERT_TRUE(test::WaitUntil([&] { return failed; }));
    EXPECT_FALSE(gamma->isExpanded());
    EXPECT_FALSE(tree_.IsLoaded(gamma));
    // The node still shows its expand indicator, so it keeps looking expandable after the failure.
    EXPECT_EQ(gamma->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
}

TEST_F(FolderTreeTest, ASlowFolderNeverBlocksTheWindow) {
    // Far below the 2 s the lister sleeps for Alpha, so the tree must give up on that listing.
    env_.listingTimeout = std::chrono::milliseconds(200);
    env_.lister = [](const std::string& path) -> std::optional<std::vector<SubfolderEntry>> {
        if (path.ends_with("/Alpha")) {
            std::this_thread::sleep_for(std::chrono::seconds(2));  // a mount that does not answer
        }
        return ListSubfolders(path);
    };
    tree_.SetEnvironment(env_);
    tree_.SetActive(true);
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(tree_.DesktopNode()); }));
    QTreeWidgetItem* alpha = tree_.FindNode(home_ + QStringLiteral("/Alpha"), false);
    ASSERT_NE(alpha, nullptr);

    QElapsedTimer clock;
    clock.start();
    alpha->setExpanded(true);  // returns at once; the listing runs elsewhere
    // Under 100 ms shows setExpanded does not wait for the 2 s listing.
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_TRUE(tree_.IsLoading(alpha));
    ASSERT_TRUE(test::WaitUntil([&] { return !tree_.IsLoading(alpha); }, 1500));
    // The wait ends well before the lister's sleep would, so the 200 ms timeout, not the listing,
    // ended the load.
    EXPECT_LT(clock.elapsed(), 1000);
    // A timed-out listing ends like a failed one: closed and not loaded.
    EXPECT_FALSE(alpha->isExpanded());
    EXPECT_FALSE(tree_.IsLoaded(alpha));

    clock.restart();
    // Alpha has no sub folder, so the deepest existing node is Alpha; the point is that resolving
    // it still returns quickly despite the slow lister.
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(home_ + QStringLiteral("/Alpha/sub"))),
              home_ + QStringLiteral("/Alpha"));
    EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
}  // namespace scopra
