// The help window on the offscreen platform: where it opens, that it stays usable next to a
// modal dialog, and which page it shows with which notice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "frame/help.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "protocol/dictionary.h"
#include "qt_test_environment.h"

namespace scopra {
namespace {

// Finds the help window among the top-level widgets by its object name, or null when none of them
// carries that name.
QWidget* HelpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("THelpForm")) {
            return window;
        }
    }
    return nullptr;
}

// Writes an HTML page with one named anchor per space-separated topic, so "1000 1200" yields
// anchors 1000 and 1200, the anchors these tests count as the page's topics.
void WritePage(const QString& path, const QByteArray& topics) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "<html><body>";
    for (const QByteArray& topic : topics.split(' ')) {
        text += "<a name=\"" + topic + "\"></a><h2>Topic " + topic + "</h2>";
    }
    file.write(text + "</body></html>");
}

class HelpWindowTest : public ::testing::Test {
  protected:
    // Every test gets an empty folder with a Help subfolder, default settings and German help, so
    // no page or setting carries over from an earlier test.
    void SetUp() override {
        dir_ = test::NewTempFolder(QStringLiteral("help"));
        QDir(dir_).mkpath(QStringLiteral("Help"));
        MutableSettings() = AppSettings{};
        UseHelpLanguage(kGerman);
    }
    // The help window is a top-level widget that outlives each test, so it is hidden here. The
    // interface language and the dictionary are reset because the notice test changes both.
    void TearDown() override {
        if (QWidget* help = HelpWindow()) {
            help->hide();
        }
        SetUiLanguage(kGerman);
        AppDictionary().Clear();
    }
    // Sets the help language and the help file path together, in the same Help/Help0N.html pattern
    // that Page builds.
    void UseHelpLanguage(int language) {
        MutableSettings().values.help = language;
        MutableSettings().helpFile =
            (dir_ + QStringLiteral("/Help/Help0%1.html").arg(language)).toStdString();
    }
    QString Page(int language) const {
        return dir_ + QStringLiteral("/Help/Help0%1.html").arg(language);
    }
    // The primary screen's area without panels; every placement check requires the help frame to
    // lie inside it.
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QString dir_;
};

TEST_F(HelpWindowTest, OpensOnScreenBesideTheActiveWindow) {
    WritePage(Page(kGerman), "1000");
    const QRect area = Available();
    // The owner in the top left corner, at the right edge and in the middle of the screen.
    const QPoint corners[] = {area.topLeft(), QPoint(area.right() - 320, area.top() + 40),
                              area.center() - QPoint(160, 120)};
    for (QPoint corner : corners) {
        QDialog owner;
        owner.setGeometry(QRect(corner, QSize(320, 240)));
        owner.show();
        owner.activateWindow();
        // Waits for the owner to become the active window, since the help is expected beside the
        // active window.
        ASSERT_TRUE(test::WaitUntil([&owner] { return QApplication::activeWindow() == &owner; }));

        ShowHelpTopic(1000);
        QWidget* help = HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(area.contains(help->frameGeometry())) << corner.x() << "," << corner.y();
        EXPECT_FALSE(help->frameGeometry().intersects(owner.frameGeometry()))
            << corner.x() << "," << corner.y();
        // Hidden so that the next corner's ShowHelpTopic shows the window again instead of finding
        // it already open.
        help->hide();
    }
}

TEST_F(HelpWindowTest, KeepsAPlaceTheUserChoseUnlessItCoversTheOwner) {
    WritePage(Page(kGerman), "1000 1200");
    const QRect area = Available();
    QDialog owner;
    owner.setGeometry(area.left(), area.top(), 300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&owner] { return QApplication::activeWindow() == &owner; }));
    ShowHelpTopic(1000);
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);

    // This place lies 20 pixels right of and below the 300 by 200 owner, so it does not cover it.
    const QRect chosen(area.left() + 320, area.top() + 220, 400, 300);
    help->setGeometry(chosen);
    // The owner is made active again before each ShowHelpTopic, as it was before the first call.
    owner.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&owner] { return QApplication::activeWindow() == &owner; }));
    ShowHelpTopic(1200);
    EXPECT_EQ(help->geometry(), chosen);

    help->move(owner.pos());  // dragged over the owner: placed beside it again
    owner.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&owner] { return QApplication::activeWindow() == &owner; }));
    ShowHelpTopic(1000);
    EXPECT_FALSE(help->frameGeometry().intersects(owner.frameGeometry()));
    EXPECT_TRUE(area.contains(help->frameGeometry()));
}

TEST_F(HelpWindowTest, StaysUsableBesideAModalDialog) {
    WritePage(Page(kGerman), "1201");
    const QRect area = Available();
    QDialog dialog;
    dialog.setGeometry(QRect(area.center() - QPoint(150, 100), QSize(300, 200)));
    QWidget* parentOfHelp = nullptr;
    QRect helpFrame;
    bool helpVisible = false;
    // The callback records the help window's parent, frame and visibility and hides it before
    // closing the modal widget, so the checks after exec() use values taken while the dialog was
    // open.
    test::WhenModal([&](QWidget* modal) {
        ShowHelpTopic(1201);
        QWidget* help = HelpWindow();
        if (help != nullptr) {
            parentOfHelp = help->parentWidget();
            helpFrame = help->frameGeometry();
            helpVisible = help->isVisible();
            help->hide();
        }
        modal->close();
    });
    dialog.exec();
    // A window of the modal dialog's own is not blocked by it.
    EXPECT_EQ(parentOfHelp, &dialog);
    EXPECT_TRUE(helpVisible);
    EXPECT_TRUE(area.contains(helpFrame));
    EXPECT_FALSE(helpFrame.intersects(dialog.frameGeometry()));
}

// The pages lie directly in the folder given to HelpPageFor, with no Help subfolder. German holds
// 1000 and 1200, English also holds 1201, French holds only 1000, and there is no Italian page.
TEST(HelpPage, FallsBackToEnglishAndSaysSo) {
    const QString dir = test::NewTempFolder(QStringLiteral("pages"));
    auto page = [&dir](int language) {
        return dir + QStringLiteral("/Help0%1.html").arg(language);
    };
    WritePage(page(kGerman), "1000 1200");
    WritePage(page(kEnglish), "1000 1200 1201");
    WritePage(page(kFrench), "1000");
    struct Case {
        int language;
        int topic;
        QString path;
        bool inEnglishInstead;
    } const cases[] = {
        {kGerman, 1200, page(kGerman), false},   {kFrench, 1000, page(kFrench), false},
        {kFrench, 1200, page(kEnglish), true},    // the French page lacks the topic
        {kItalian, 1000, page(kEnglish), true},   // no Italian page at all
        {kEnglish, 1201, page(kEnglish), false},  // English is no stand-in for itself
        {kGerman, 1999, page(kGerman), false},    // a topic nowhere: the own page's top
        {kItalian, 1999, page(kEnglish), true},
    };
    for (const Case& c : cases) {
        HelpPage found = HelpPageFor(dir, c.language, c.topic);
        EXPECT_EQ(found.path, c.path) << c.language << " " << c.topic;
        EXPECT_EQ(found.inEnglishInstead, c.inEnglishInstead) << c.language << " " << c.topic;
    }
    // A folder without any page gives an empty path.
    EXPECT_TRUE(
        HelpPageFor(test::NewTempFolder(QStringLiteral("none")), kGerman, 1000).path.isEmpty());
}

TEST_F(HelpWindowTest, ShowsANoticeInTheInterfaceLanguageWhenEnglishStandsIn) {
    WritePage(Page(kEnglish), "1000 1201");
    WritePage(Page(kFrench), "1000");
    // Loads the program's dictionary so that the notice and the window title can appear in French.
    ASSERT_TRUE(AppDictionary().LoadFile(SCOPRA_PROGRAM_DIR "/Scopra.mld"));
    InstallDictionary();
    SetUiLanguage(kFrench);
    UseHelpLanguage(kFrench);

    ShowHelpTopic(1201);  // only in English
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    auto* notice = help->findChild<QLabel*>(QStringLiteral("LabelHelpNotice"));
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Cette page n'existe pas dans la langue choisie ; "
                                             "elle est affichée en anglais."));
    // Help01.html is the English page and Help02.html the French one, so the source shows English
    // standing in, with the topic as the fragment.
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("Help01.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("1201"));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Aide de Scopra"));

    ShowHelpTopic(1000);  // in French again
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("Help02.html"));
}

// Escape closes the help window, wherever the focus is in it (the page takes the keys).
TEST_F(HelpWindowTest, EscapeClosesIt) {
    WritePage(Page(kGerman), "1000");
    ShowHelpTopic(1000);
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    // Waits until the window is shown so that the key press reaches a visible browser.
    ASSERT_TRUE(test::WaitUntil([help] { return help->isVisible(); }));
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    // With the focus in the browser, Escape goes to the page widget first rather than to the
    // window.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    // It comes back at the next help button.
    ShowHelpTopic(1000);
    EXPECT_TRUE(help->isVisible());
}

}  // namespace
}  // namespace scopra
