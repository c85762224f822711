#include "selection/folder_tree.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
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
        env.mountTable = [this] { return mounts_; };
        env.listingTimeout = std::chrono::milliseconds(1500);
        env_ = env;
        tree_.SetEnvironment(env);
    }

    // The texts the view shows below a node, read through the model as the view reads them.
    QStringList ChildTexts(const FolderNode* node) {
        QStringList texts;
        QAbstractItemModel* model = tree_.model();
        QModelIndex parent = IndexOf(node);
        for (int row = 0; row < model->rowCount(parent); ++row)
            texts << model->index(row, 0, parent).data().toString();
        return texts;
    }
    QModelIndex IndexOf(const FolderNode* node) {
        if (node == nullptr)
            return {};
        return tree_.model()->index(node->row, 0, IndexOf(node->parent));
    }
    const FolderNode* ChildNamed(const FolderNode* node, const QString& text) {
        for (const auto& child : node->children) {
            if (tree_.NodeText(child.get()) == text)
                return child.get();
        }
        return nullptr;
    }

    QString root_;
    QString home_;
    std::string mounts_;
    TFolderTree::Environment env_;
    TFolderTree tree_;
    // Checks every change of the model against the rules of Qt's item models (aborts on a
    // broken rule).
    QAbstractItemModelTester tester_{tree_.model(),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FolderTreeTest, BuildsTheSpecialNodesWithTheirKindsAndPaths) {
    tree_.SetFolderOptions({.network = true, .recycleBin = true});
    tree_.SetActive(true);
    const FolderNode* desktop = tree_.DesktopNode();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(tree_.TopNodeCount(), 1);
    EXPECT_EQ(tree_.NodeKind(desktop), FolderKind::Desktop);
    EXPECT_EQ(tree_.PathOf(desktop), home_);
    EXPECT_EQ(tree_.NodeKind(tree_.ComputerNode()), FolderKind::Computer);
    EXPECT_EQ(tree_.PathOf(tree_.ComputerNode()), "");
    EXPECT_EQ(tree_.NodeKind(tree_.NetworkNode()), FolderKind::Network);
    EXPECT_EQ(tree_.NodePath(tree_.NetworkNode()), "//");
    EXPECT_EQ(tree_.PathOf(tree_.NetworkNode()), "");
    EXPECT_EQ(tree_.NodeKind(tree_.RecycleBinNode()), FolderKind::RecycleBin);
    EXPECT_EQ(tree_.NodeKind(nullptr), FolderKind::None);
    EXPECT_EQ(desktop->parent, nullptr);
    EXPECT_TRUE(tree_.IsExpanded(desktop));
    EXPECT_TRUE(tree_.IsExpanded(tree_.ComputerNode()));

    const FolderNode* server = tree_.NetworkNode()->children.at(0).get();
    EXPECT_EQ(tree_.NodeKind(server), FolderKind::Server);
    EXPECT_EQ(tree_.NodePath(server), "//server1");
    EXPECT_EQ(tree_.PathOf(server), "");
    EXPECT_EQ(tree_.PathOf(server->children.at(0).get()), root_ + QStringLiteral("/volA"));
    EXPECT_EQ(tree_.NodeText(server->children.at(0).get()), "archiv");

    tree_.SetFolderOptions({});
    EXPECT_EQ(tree_.NetworkNode(), nullptr);
    EXPECT_EQ(tree_.RecycleBinNode(), nullptr);
    tree_.SetActive(false);
    EXPECT_EQ(tree_.TopNodeCount(), 0);
}

TEST_F(FolderTreeTest, DrivesKeepMountOrderWhileFoldersAreSortedByName) {
    tree_.SetFolderOptions({.network = true, .recycleBin = true});
    tree_.SetActive(true);
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(tree_.DesktopNode()); }));
    QStringList drives = ChildTexts(tree_.ComputerNode());
    EXPECT_EQ(drives,
              (QStringList{QStringLiteral("Dateisystem"), root_ + QStringLiteral("/volB")}));
    QStringList desktop = ChildTexts(tree_.DesktopNode());
    EXPECT_EQ(desktop.mid(3), (QStringList{QStringLiteral(".config"), QStringLiteral("Alpha"),
                                           QStringLiteral("beta"), QStringLiteral("data"),
                                           QStringLiteral("gamma")}));
    for (int i = 0; i < 3; ++i) {
        FolderKind kind = tree_.NodeKind(tree_.DesktopNode()->children.at(i).get());
        EXPECT_TRUE(kind == FolderKind::Computer || kind == FolderKind::Network ||
                    kind == FolderKind::RecycleBin)
            << i;
    }
    tree_.SetDisplayMode(NodeTextCase::Upper);
    EXPECT_TRUE(ChildTexts(tree_.DesktopNode()).contains(QStringLiteral("ALPHA")));
    EXPECT_EQ(tree_.PathOf(ChildNamed(tree_.DesktopNode(), QStringLiteral("ALPHA"))),
              home_ + QStringLiteral("/Alpha"));
}

// The nodes live in the model: without any view it lists a branch when one is opened.
TEST_F(FolderTreeTest, TheModelListsABranchWhenItIsOpened) {
    FolderTreeModel model;
    model.SetEnvironment(env_);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetActive(true);
    ASSERT_TRUE(test::WaitUntil([&] { return model.DesktopNode()->loaded; }));
    const FolderNode* data = model.FindNode(home_ + QStringLiteral("/data"), false);
    ASSERT_NE(data, nullptr);
    const QModelIndex index = model.IndexOf(data);
    EXPECT_TRUE(model.hasChildren(index));
    EXPECT_EQ(model.rowCount(index), 0);
    model.FetchBranch(data);
    EXPECT_TRUE(model.IsLoading(data));
    ASSERT_TRUE(test::WaitUntil([&] { return data->loaded; }));
    ASSERT_EQ(model.rowCount(index), 1);
    EXPECT_EQ(model.index(0, 0, index).data().toString(), "2004");
    model.SetActive(false);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(FolderTreeTest, SelectPathRules) {
    tree_.SetActive(true);
    const FolderNode* deep = tree_.SelectPath(home_ + QStringLiteral("/data/2004/0508"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(tree_.SelectedPath(), home_ + QStringLiteral("/data/2004/0508"));
    // One trailing separator is dropped: the same node.
    EXPECT_EQ(tree_.SelectPath(home_ + QStringLiteral("/data/2004/0508/")), deep);
    // Paths are compared with their case, as the file system does.
    EXPECT_EQ(tree_.SelectedPath(), home_ + QStringLiteral("/data/2004/0508"));
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(home_ + QStringLiteral("/DATA"))), home_);
    // Missing last folders: the deepest existing one.
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(home_ + QStringLiteral("/data/2004/0999/x"))),
              home_ + QStringLiteral("/data/2004"));
    // Outside the home folder through the computer's volumes, the longest mount point first.
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(root_ + QStringLiteral("/volB/x"))),
              root_ + QStringLiteral("/volB/x"));
    EXPECT_EQ(tree_.NodeKind(tree_.SelectPath(root_ + QStringLiteral("/volB/x"))->parent),
              FolderKind::Folder);
    EXPECT_EQ(tree_.NodeText(tree_.SelectPath(QStringLiteral("/"))), "Dateisystem");
    // Empty and relative paths select nothing.
    EXPECT_EQ(tree_.SelectPath(QString()), nullptr);
    EXPECT_FALSE(tree_.currentIndex().isValid());
    EXPECT_EQ(tree_.SelectPath(QStringLiteral("data")), nullptr);
    EXPECT_EQ(tree_.SelectedPath(), "");
}

TEST_F(FolderTreeTest, AVanishedFolderIsNotSelected) {
    tree_.SetActive(true);
    ASSERT_NE(tree_.SelectPath(home_ + QStringLiteral("/beta")), nullptr);
    ASSERT_TRUE(QDir(home_ + QStringLiteral("/beta")).removeRecursively());
    EXPECT_EQ(tree_.FindNode(home_ + QStringLiteral("/beta"), false) != nullptr, true);
    // Found by its listed node, gone on disk: nothing is selected.
    const FolderNode* selected = tree_.SelectPath(home_ + QStringLiteral("/beta"));
    EXPECT_TRUE(selected == nullptr || tree_.PathOf(selected) == home_);
}

TEST_F(FolderTreeTest, FoldersCreatedAndRemovedAppearAndDisappearByThemselves) {
    tree_.SetActive(true);
    const FolderNode* data = tree_.SelectPath(home_ + QStringLiteral("/data/2004"));
    ASSERT_NE(data, nullptr);
    tree_.SetExpanded(data, true);
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(data); }));
    EXPECT_EQ(ChildTexts(data), QStringList{QStringLiteral("0508")});
    const FolderNode* day = tree_.SelectPath(home_ + QStringLiteral("/data/2004/0508"));
    ASSERT_NE(day, nullptr);
    std::vector<const FolderNode*> changes;
    // Ends the connection before `changes` goes: the tree reports its last change when the
    // fixture takes it down.
    QObject listener;
    QObject::connect(&tree_, &TFolderTree::Change, &listener,
                     [&](const FolderNode* node) { changes.push_back(node); });

    // The new folder sorts before the selected one: the selection moves with its node.
    QDir(home_).mkpath(QStringLiteral("data/2004/0101"));
    EXPECT_TRUE(test::WaitUntil([&] { return ChildTexts(data).size() == 2; }));
    EXPECT_EQ(ChildTexts(data), (QStringList{QStringLiteral("0101"), QStringLiteral("0508")}));
    EXPECT_TRUE(tree_.IsExpanded(data));
    EXPECT_EQ(tree_.SelectedNode(), day);
    EXPECT_EQ(tree_.currentIndex().data().toString(), "0508");
    EXPECT_TRUE(changes.empty());

    QDir(home_).rmdir(QStringLiteral("data/2004/0508"));
    EXPECT_TRUE(test::WaitUntil([&] { return ChildTexts(data).size() == 1; }));
    EXPECT_EQ(ChildTexts(data), QStringList{QStringLiteral("0101")});
    // The selected folder went: as in every single-selection view, its neighbour is selected.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(tree_.SelectedNode(), changes.front());
    EXPECT_EQ(tree_.SelectedPath(), home_ + QStringLiteral("/data/2004/0101"));
}

TEST_F(FolderTreeTest, AChangeWhileTheFolderIsBeingListedIsNotLost) {
    // The listing reads the folder, then takes a while to come back: a folder created in that
    // moment is not in its result and must be picked up by another listing.
    auto read = std::make_shared<std::atomic<int>>(0);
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
    const FolderNode* beta = tree_.SelectPath(home_ + QStringLiteral("/beta"));
    ASSERT_NE(beta, nullptr);
    tree_.SetExpanded(beta, true);
    ASSERT_TRUE(test::WaitUntil([&] { return tree_.IsLoaded(beta) && !tree_.IsLoading(beta); }));

    QDir(home_).mkpath(QStringLiteral("beta/first"));
    ASSERT_TRUE(test::WaitUntil([&] { return *read == 2; }));  // the refresh has read the folder
    QDir(home_).mkpath(QStringLiteral("beta/second"));
    EXPECT_TRUE(test::WaitUntil([&] { return ChildTexts(beta).size() == 2; }));
    EXPECT_EQ(ChildTexts(beta), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(FolderTreeTest, AListingThatFailsLeavesTheNodeClosed) {
    // As for a folder the user may not read: the listing reports an error.
    env_.lister = [](const std::string& path) -> std::optional<std::vector<SubfolderEntry>> {
        if (path.ends_with("/gamma")) {
            return std::nullopt;
        }
        return ListSubfolders(path);
    };
    tree_.SetEnvironment(env_);
    tree_.SetActive(true);
    const FolderNode* gamma = tree_.SelectPath(home_ + QStringLiteral("/gamma"));
    ASSERT_NE(gamma, nullptr);
    bool failed = false;
    QObject listener;  // ends the connection before `failed` goes
    QObject::connect(
        &tree_, &TFolderTree::ChildrenLoaded, &listener,
        [&](const FolderNode* node, bool ok) { failed = failed || (node == gamma && !ok); });
    tree_.SetExpanded(gamma, true);
    EXPECT_EQ(ChildTexts(gamma), QStringList{"Wird gelesen ..."});  // while it is being listed
    ASSERT_TRUE(test::WaitUntil([&] { return failed; }));
    EXPECT_FALSE(tree_.IsExpanded(gamma));
    EXPECT_FALSE(tree_.IsLoaded(gamma));
    EXPECT_TRUE(ChildTexts(gamma).isEmpty());
    EXPECT_TRUE(tree_.HasExpandButton(gamma));
}

TEST_F(FolderTreeTest, ASlowFolderNeverBlocksTheWindow) {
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
    const FolderNode* alpha = tree_.FindNode(home_ + QStringLiteral("/Alpha"), false);
    ASSERT_NE(alpha, nullptr);

    QElapsedTimer clock;
    clock.start();
    tree_.SetExpanded(alpha, true);  // returns at once; the listing runs elsewhere
    // Well below the two seconds the folder takes, also in a slow (sanitizer) build; still
    // loading, so it did not wait for the listing to give up either.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(tree_.IsLoading(alpha));
    ASSERT_TRUE(test::WaitUntil([&] { return !tree_.IsLoading(alpha); }, 1500));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(tree_.IsExpanded(alpha));
    EXPECT_FALSE(tree_.IsLoaded(alpha));

    clock.restart();
    EXPECT_EQ(tree_.PathOf(tree_.SelectPath(home_ + QStringLiteral("/Alpha/sub"))),
              home_ + QStringLiteral("/Alpha"));
    EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
}  // namespace scopra
