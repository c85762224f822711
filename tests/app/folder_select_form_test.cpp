/*
 * Tests that the folder-select dialog enables OK only for the desktop and folder nodes, hands back
 * the chosen path on OK, and leaves the output untouched on Cancel. SetUp builds a temporary home
 * with one data folder and gives the form's tree an environment whose desktop is that home and
 * whose mount table lists one network share, so the tree does not depend on the machine. Each test
 * queues a callback with test::WhenModal that acts on the form while SelectFolder runs modally,
 * then checks what SelectFolder returned.
 */
#include "selection/folder_select_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "qt_test_environment.h"
#include "selection/folder_tree.h"

namespace scopra {
namespace {

class FolderSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test::NewTempFolder(QStringLiteral("select"));
        QDir(root_).mkpath(QStringLiteral("home/data"));
        TFolderTree::Environment env;
        env.desktopPath = root_ + QStringLiteral("/home");
        // This single cifs line gives the network node exactly one server child, which the first
        // test selects as child(0) to show a server is not choosable.
        env.mountTable = [] { return std::string("//srv/share /mnt/share cifs rw 0 0\n"); };
        form_.Tree()->SetEnvironment(env);
    }
    QString root_;
    TFolderSelectForm form_;
};

TEST_F(FolderSelectTest, OkIsEnabledOnlyForFoldersAndTheDesktop) {
    QString chosen = QStringLiteral("unchanged");
    bool ok = true;
    // The callback runs once the form is shown modally; SelectFolder below blocks until the button
    // click inside it closes the form.
    test::WhenModal([this](QWidget*) {
        TFolderTree* tree = form_.Tree();
        auto* button = form_.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
        EXPECT_FALSE(button->isEnabled());  // nothing is preselected
        EXPECT_EQ(form_.findChild<QLabel*>(QStringLiteral("CaptionLabel"))->text(), "Bitte wählen");
        tree->setCurrentItem(tree->ComputerNode());
        EXPECT_FALSE(button->isEnabled());
        tree->setCurrentItem(tree->NetworkNode());
        EXPECT_FALSE(button->isEnabled());
        tree->setCurrentItem(tree->NetworkNode()->child(0));  // the server
        EXPECT_FALSE(button->isEnabled());
        tree->setCurrentItem(tree->DesktopNode());
        EXPECT_TRUE(button->isEnabled());
        tree->SelectPath(root_ + QStringLiteral("/home/data"));
        EXPECT_TRUE(button->isEnabled());
        button->click();
    });
    // Starts as true and SelectFolder's result overwrites it, so the check below tests the return
    // value and not the initial value.
    ok = form_.SelectFolder(QStringLiteral("Bitte wählen"), &chosen);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, root_ + QStringLiteral("/home/data"));
    EXPECT_FALSE(form_.Tree()->Active());  // built anew for every showing
}

TEST_F(FolderSelectTest, CancelLeavesTheFolderAndAnInitialFolderIsSelected) {
    QString chosen = QStringLiteral("unchanged");
    test::WhenModal([this](QWidget*) {
        EXPECT_EQ(form_.Tree()->SelectedPath(), root_ + QStringLiteral("/home/data"));
        EXPECT_TRUE(form_.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled());
        form_.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    // The initial folder does not exist, so the tree falls back to its deepest existing ancestor,
    // home/data, as the callback checks; Cancel then makes SelectFolder return false and leaves
    // chosen as it was.
    EXPECT_FALSE(form_.SelectFolder(QStringLiteral("x"), &chosen,
                                    root_ + QStringLiteral("/home/data/missing")));
    EXPECT_EQ(chosen, "unchanged");
}

}  // namespace
}  // namespace scopra
