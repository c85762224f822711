/*
 * Drives the modal folder selection form against a temporary folder tree and checks when its OK
 * button is enabled and what SelectFolder reports. The fixture points the form's tree at a fake
 * desktop and a fixed mount table before any test runs. Each test registers a callback through
 * test::WhenModal that acts on the shown dialog, then calls SelectFolder, which returns once that
 * callback has clicked OK or Cancel.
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
        // The single cifs mount gives the network branch one server, which the first test reaches
        // as the network node's first child.
        env.mountTable = [] { return std::string("//srv/share /mnt/share cifs rw 0 0\n"); };
        form_.Tree()->SetEnvironment(env);
    }
    QString root_;
    TFolderSelectForm form_;
};

TEST_F(FolderSelectTest, OkIsEnabledOnlyForFoldersAndTheDesktop) {
    // The sentinel value shows that SelectFolder overwrote it with the chosen path on OK.
    QString chosen = QStringLiteral("unchanged");
    bool ok = true;
    test::WhenModal([this](QWidget*) {
        TFolderTree* tree = form_.Tree();
        auto* button = form_.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
        EXPECT_FALSE(button->isEnabled());  // nothing is preselected
        EXPECT_EQ(form_.findChild<QLabel*>(QStringLiteral("CaptionLabel"))->text(), "Bitte wählen");
        EXPECT_EQ(tree->SelectedNode(), nullptr);
        // The computer, network and server nodes keep OK disabled; only the desktop and folders
        // below it enable it.
        tree->SetCurrentNode(tree->ComputerNode());
        EXPECT_FALSE(button->isEnabled());
        tree->SetCurrentNode(tree->NetworkNode());
        EXPECT_FALSE(button->isEnabled());
        tree->SetCurrentNode(tree->NetworkNode()->children.at(0).get());  // the server
        EXPECT_FALSE(button->isEnabled());
        tree->SetCurrentNode(tree->DesktopNode());
        EXPECT_TRUE(button->isEnabled());
        tree->SelectPath(root_ + QStringLiteral("/home/data"));
        EXPECT_TRUE(button->isEnabled());
        button->click();
    });
    ok = form_.SelectFolder(QStringLiteral("Bitte wählen"), &chosen);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, root_ + QStringLiteral("/home/data"));
    EXPECT_FALSE(form_.Tree()->Active());  // built anew for every showing
}

TEST_F(FolderSelectTest, EveryShowingStartsWithoutAChoiceAndCancelKeepsTheFolder) {
    QString chosen = QStringLiteral("unchanged");
    test::WhenModal([this](QWidget*) {
        form_.Tree()->SelectPath(root_ + QStringLiteral("/home/data"));
        form_.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    ASSERT_TRUE(form_.SelectFolder(QStringLiteral("x"), &chosen));
    test::WhenModal([this](QWidget*) {
        // Although the first showing confirmed a folder, the second starts with no selected node
        // and a disabled OK.
        EXPECT_EQ(form_.Tree()->SelectedNode(), nullptr);
        EXPECT_FALSE(form_.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled());
        form_.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    QString again = QStringLiteral("unchanged");
    // Cancel makes SelectFolder return false and leaves the output string untouched.
    EXPECT_FALSE(form_.SelectFolder(QStringLiteral("x"), &again));
    EXPECT_EQ(again, "unchanged");
}

}  // namespace
}  // namespace scopra
