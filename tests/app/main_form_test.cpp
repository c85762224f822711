#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "analytics/statistics_chart_views.h"
#include "analytics/statistics_window.h"
#include "app/setup_form.h"
#include "app/start_settings.h"
#include "app/window_order.h"
#include "display/browser_form.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "protocol/dictionary.h"
#include "qt_test_environment.h"
#include "selection/abort_form.h"
#include "selection/file_dialog_form.h"
#include "selection/folder_select_form.h"
#include "util/paths.h"

namespace scopra {
namespace {

class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ClearStoredPositions();
        dir_ = test::NewTempFolder(QStringLiteral("program"));
        // The dictionary the build made, beside a program of the given name.
        InstallProgram(QStringLiteral("Scopra"));
        MutableSettings() = AppSettings{};
    }
    void TearDown() override {
        SetUiLanguage(kGerman);
        AppDictionary().Clear();
    }
    void InstallProgram(const QString& name) {
        QFile::copy(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra.mld"),
                    dir_ + QLatin1Char('/') + name + QStringLiteral(".mld"));
        InitDirectories((dir_ + QLatin1Char('/') + name).toStdString());
    }
    static QString Text(QWidget* window, const char* button) {
        return window->findChild<QPushButton*>(QString::fromLatin1(button))->text();
    }

    QString dir_;
};

TEST_F(MainFormTest, WithoutASavedPlaceTheWindowIsCentred) {
    TMainForm form;
    QSize screen = ScreenSize();
    EXPECT_EQ(form.x(), screen.width() / 2 - form.frameGeometry().width() / 2);
    EXPECT_EQ(form.y(), screen.height() / 2 - form.frameGeometry().height() / 2);
    EXPECT_GE(form.width(), 209);
    EXPECT_GE(form.height(), 172);
    EXPECT_EQ(form.windowTitle(), "Scopra");
}

TEST_F(MainFormTest, LanguageSwitchRetranslatesEveryWindowOnlyOnOk) {
    WindowOrder windows;
    TMainForm* main = windows.MainForm();
    TSetupForm* setup = windows.SetupForm();
    TFolderSelectForm* folders = windows.FolderSelectForm();
    main->show();
    EXPECT_EQ(Text(main, "BitBtn2"), "Öffnen ...");

    auto chooseEnglishThen = [](const char* button) {
        test::WhenModal([button](QWidget* modal) {
            auto* list = modal->findChild<QComboBox*>(QStringLiteral("SelectLanguage"));
            list->setCurrentIndex(kEnglish);
            emit list->activated(kEnglish);
            modal->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    };
    chooseEnglishThen("ButtonCancel");
    main->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(Text(main, "BitBtn2"), "Öffnen ...");
    EXPECT_EQ(setup->windowTitle(), "Voreinstellungen");

    chooseEnglishThen("ButtonOK");
    main->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(Text(main, "BitBtn2"), "Open ...");
    EXPECT_EQ(Text(main, "Button1"), "Exit");
    EXPECT_EQ(setup->windowTitle(), "Preferences");
    EXPECT_EQ(Text(setup, "ButtonCancel"), "Cancel");
    EXPECT_EQ(setup->findChild<QComboBox*>(QStringLiteral("SelectLanguage"))->currentText(),
              "English");
    EXPECT_EQ(folders->windowTitle(), "Select folder");
    EXPECT_EQ(main->windowTitle(), "Scopra");
    EXPECT_EQ(Settings().values.language, kEnglish);
}

TEST_F(MainFormTest, RenamedProgramLooksForItsOwnDictionaryAndSettings) {
    QFile::remove(dir_ + QStringLiteral("/Scopra.mld"));
    QFile dictionary(dir_ + QStringLiteral("/Viewer.mld"));
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    dictionary.write("Beenden\tQuit\tQuitter\tSalir\tEsci\tSair\tKonec\n");
    dictionary.close();
    InitDirectories((dir_ + QStringLiteral("/Viewer")).toStdString());
    TMainForm main;
    TSetupForm setup;
    EXPECT_EQ(Settings().programName, "Viewer");
    EXPECT_EQ(Settings().settingsFile, (dir_ + QStringLiteral("/Viewer.ini")).toStdString());
    SetUiLanguage(kEnglish);
    EXPECT_EQ(Text(&main, "Button1"), "Quit");
    EXPECT_EQ(main.windowTitle(), "Scopra");
}

// The window order wires the windows: "Öffnen ..." shows the open dialog without blocking,
// whose "Öffnen" reaches the viewer; the open dialog searches with the program's progress
// box; the browse buttons of the preferences may ask for a folder.
TEST_F(MainFormTest, TheWindowOrderConnectsTheWindows) {
    WindowOrder windows;
    windows.MainForm()->show();
    TFileDialogForm* dialog = windows.FileDialogForm();
    EXPECT_FALSE(dialog->isVisible());
    windows.MainForm()->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->AbortForm(), windows.AbortForm());
    // "Drucken ..." of the viewer has a print job behind it.
    EXPECT_TRUE(
        windows.BrowserForm()->findChild<QPushButton*>(QStringLiteral("ButtonPrint"))->isEnabled());
    EXPECT_TRUE(
        windows.SetupForm()->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->isEnabled());

    // A protocol handed over by the open dialog lands in the viewer, which runs modally.
    const QString protocol = dir_ + QStringLiteral("/A~1.txt");
    QFile file(protocol);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[BASIC]\r\nTime=1000\r\nResult=0\r\n");
    file.close();
    int rows = -1;
    test::WhenModal([&rows](QWidget* modal) {
        auto* browser = qobject_cast<TBrowserForm*>(modal);
        ASSERT_NE(browser, nullptr);
        rows = browser->RowCount();
        browser->close();
    });
    emit dialog->protocolsChosen({protocol});
    EXPECT_EQ(rows, 1);
    dialog->close();
}

// "Statistik ..." of the viewer shows the statistics window over the listed rows, usable while
// the viewer runs modally; a click on a value of its run chart selects that protocol's row.
TEST_F(MainFormTest, TheViewersStatisticsPointBackIntoTheViewer) {
    WindowOrder windows;
    QStringList protocols;
    for (int i = 0; i < 2; ++i) {
        protocols << dir_ + QStringLiteral("/S%1.txt").arg(i);
        QFile file(protocols.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[BASIC]\r\nTime=%1\r\nResult=0\r\n[NUMERIC]\r\nIdent4=1\r\n"
                                  "Value4=%2\r\n")
                       .arg(1000 + i)
                       .arg(10 * i)
                       .toLatin1());
    }
    StatisticsWindow* statistics = windows.Statistics();
    int selected = -1;
    test::WhenModal([&](QWidget* modal) {
        auto* browser = qobject_cast<TBrowserForm*>(modal);
        ASSERT_NE(browser, nullptr);
        browser->findChild<QAction*>(QStringLiteral("ActionStatistics"))->trigger();
        EXPECT_TRUE(statistics->isVisible());
        EXPECT_TRUE(test::WaitUntil([&] { return !statistics->Running(); }));
        statistics->Table()->selectRow(0);
        EXPECT_TRUE(test::WaitUntil([&] { return !statistics->Runs()->Chart().Plot().isEmpty(); }));
        // The value of the protocol the viewer does not show yet.
        const size_t target = browser->RowPath(browser->SelectedRow()) == protocols[0] ? 1 : 0;
        const RunChart& chart = statistics->Runs()->Chart();
        const QRect plot = chart.Plot();
        for (int x = plot.right(); x >= plot.left(); --x) {
            if (chart.IndexAt(QPoint(x, plot.center().y())) == target) {
                QTest::mouseClick(statistics->Runs(), Qt::LeftButton, {},
                                  QPoint(x, plot.center().y()));
                break;
            }
        }
        selected = browser->SelectedRow();
        EXPECT_EQ(browser->RowPath(selected), protocols[static_cast<qsizetype>(target)]);
        statistics->close();
        browser->close();
    });
    windows.BrowserForm()->ShowProtocols(protocols);
    EXPECT_GE(selected, 0);
}

// At start-up the main window comes first, in the saved language from its first paint, before
// the preferences (which otherwise read the settings) exist; the other windows follow, in the
// same order and wired as always, and only once.
TEST_F(MainFormTest, TheMainWindowShowsFirstInTheSavedLanguage) {
    QFile settings(dir_ + QStringLiteral("/Scopra.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[INTERNATIONAL]\r\nLanguage=1\r\n");  // English
    settings.close();
    WindowOrder windows{WindowOrder::MainWindowFirst{}};
    EXPECT_EQ(windows.SetupForm(), nullptr);
    EXPECT_EQ(windows.BrowserForm(), nullptr);
    LoadSettingsAtStart();
    EXPECT_EQ(Settings().settingsFile, (dir_ + QStringLiteral("/Scopra.ini")).toStdString());
    windows.MainForm()->show();
    EXPECT_EQ(Text(windows.MainForm(), "BitBtn2"), "Open ...");
    EXPECT_EQ(Text(windows.MainForm(), "Button1"), "Exit");

    windows.CreateRest();
    TSetupForm* setup = windows.SetupForm();
    TFileDialogForm* dialog = windows.FileDialogForm();
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Settings().values.language, kEnglish) << "the preferences read the same";
    windows.CreateRest();
    EXPECT_EQ(windows.SetupForm(), setup);
    EXPECT_EQ(windows.FileDialogForm(), dialog);
    windows.MainForm()->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
}

// At start-up the language is applied before the preferences were ever shown; no text of
// the main window or of any page of the preferences is cut off, in any of the seven languages.
TEST_F(MainFormTest, NoTextIsCutInTheMainWindowOrThePreferences) {
    for (int language = 0; language < kLanguageCount; ++language) {
        QFile settings(dir_ + QStringLiteral("/Scopra.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(
            QStringLiteral("[INTERNATIONAL]\r\nLanguage=%1\r\n").arg(language).toLatin1());
        settings.close();
        WindowOrder windows;
        windows.MainForm()->show();
        QApplication::processEvents();  // as the program's event loop does before any click
        EXPECT_EQ(test::CutTexts(windows.MainForm()), QStringList()) << "language " << language;
        test::WhenModal([language](QWidget* modal) {
            auto* pages = modal->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                EXPECT_EQ(test::CutTexts(modal), QStringList())
                    << "language " << language << ", page " << page;
            }
            modal->close();
        });
        windows.MainForm()->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    }
}

}  // namespace
}  // namespace scopra
