#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>

#include "frame/settings.h"
#include "app/setup_form.h"
#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "app/window_set.h"
#include "protocol/dictionary.h"
#include "qt_test_environment.h"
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
    WindowSet windows;
    auto* main = windows.Add<TMainForm>();
    auto* setup = windows.Add<TSetupForm>();
    auto* folders = windows.Add<TFolderSelectForm>();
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
    main->BitBtn1Click();
    EXPECT_EQ(Text(main, "BitBtn2"), "Öffnen ...");
    EXPECT_EQ(setup->windowTitle(), "Voreinstellungen");

    chooseEnglishThen("ButtonOK");
    main->BitBtn1Click();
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
    WindowSet windows;
    auto* main = windows.Add<TMainForm>();
    windows.Add<TSetupForm>();
    EXPECT_EQ(Settings().programName, "Viewer");
    EXPECT_EQ(Settings().settingsFile, (dir_ + QStringLiteral("/Viewer.ini")).toStdString());
    SetUiLanguage(kEnglish);
    EXPECT_EQ(Text(main, "Button1"), "Quit");
    EXPECT_EQ(main->windowTitle(), "Scopra");
}

TEST_F(MainFormTest, OpenButtonUsesTheHandlerOrAPlainFileDialog) {
    TMainForm form;
    QStringList received;
    QObject::connect(&form, &TMainForm::openProtocolsRequested,
                     [&received](const QStringList& paths) { received = paths; });
    form.BitBtn2Click();
    auto* dialog = form.findChild<QFileDialog*>(QStringLiteral("OpenProtocolsDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());  // the main window stays usable
    emit dialog->filesSelected({QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt")});
    EXPECT_EQ(received, (QStringList{QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt")}));
    dialog->close();

    int calls = 0;
    form.SetOpenDialogHandler([&calls] { ++calls; });
    form.BitBtn2Click();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace scopra
