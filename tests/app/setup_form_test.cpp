/*
 * Tests of TSetupForm, the preferences dialog, through its child widgets, which are looked up by
 * object name. Each test gets a fresh folder; InitDirectories treats it as the program folder, and
 * the global settings are reset. A test writes an optional settings file, builds the form, changes
 * widgets or emits their signals, then clicks OK or Cancel. It checks Settings(), the widgets and
 * the raw file text. Dialogs the form opens are handled through WhenModal, which must be
 * registered before the click that opens them.
 */
#include "app/setup_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include "app/color_square.h"
#include "app/window_order.h"
#include "frame/settings.h"
#include "frame/window_positions.h"
#include "qt_test_environment.h"
#include "selection/folder_select_form.h"
#include "selection/folder_tree.h"
#include "util/number_format.h"
#include "util/paths.h"

namespace scopra {
namespace {

class SetupFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some tests change LANG, and the form reads it when it is built, so every test starts
        // from German again.
        setenv("LANG", "de_DE.UTF-8", 1);
        dir_ = test::NewTempFolder(QStringLiteral("program"));
        // The expectations below show the result: the settings file becomes "<dir>/Scopra.ini" and
        // the data folder "<dir>/Data/".
        InitDirectories((dir_ + QStringLiteral("/Scopra")).toStdString());
        // Clears what an earlier test left in the global settings.
        MutableSettings() = AppSettings{};
    }
    void TearDown() override { setenv("LANG", "de_DE.UTF-8", 1); }

    // Writes the bytes exactly as given, CRLF included, so a later NewForm loads them.
    void WriteSettingsFile(const QByteArray& text) {
        QFile file(dir_ + QStringLiteral("/Scopra.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray SettingsFileText() {
        QFile file(dir_ + QStringLiteral("/Scopra.ini"));
        // An empty array when the file does not exist yet.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    template <class T>
    T* Child(const char* name) {
        // A missing child is logged as a non-fatal failure and nullptr is returned.
        T* child = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void NewForm() { form_ = std::make_unique<TSetupForm>(); }
    void ChooseLanguage(int index) {
        auto* list = Child<QComboBox>("SelectLanguage");
        // setCurrentIndex does not emit activated, which Qt sends only for user interaction. The
        // signal is emitted by hand so the form's handler reacts as it would to a user's choice.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    QString dir_;
    std::unique_ptr<TSetupForm> form_;
};

TEST_F(SetupFormTest, FirstStartOnAGermanSystem) {
    NewForm();
    // With no settings file, the German LANG decides the language, the help and the comma decimal
    // character.
    EXPECT_EQ(Child<QComboBox>("SelectLanguage")->currentText(), "Deutsch");
    EXPECT_EQ(Child<QComboBox>("SelectHelp")->currentText(), "Deutsch");
    EXPECT_EQ(Child<QComboBox>("SelectPrecision")->currentText(), "6 Stellen");
    EXPECT_FALSE(Child<QCheckBox>("CheckPrecisionRange")->isChecked());
    EXPECT_EQ(Child<QComboBox>("SelectPrecisionRange")->currentText(), "6 Gesamtstellen");
    EXPECT_FALSE(Child<QComboBox>("SelectPrecisionRange")->isEnabled());
    EXPECT_EQ(Child<QComboBox>("SelectDecimal")->currentText(), ", (Komma)");
    EXPECT_EQ(Child<QComboBox>("ComboBoxPosition")->currentText(), "Standard");
    EXPECT_EQ(Child<QLineEdit>("EditDataDir")->text(), "./Data");
    EXPECT_EQ(Child<QLineEdit>("EditPluginDir")->text(), "./Plug-In");
    EXPECT_EQ(Child<ColorSquare>("ShapeGood1")->Color(), QColor(0, 128, 0));
    EXPECT_EQ(Child<ColorSquare>("ShapeBad1")->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Child<ColorSquare>("ShapeGood2")->Color(), QColor(128, 128, 128));
    EXPECT_EQ(Child<ColorSquare>("ShapeBad2")->Color(), QColor(128, 128, 128));
    EXPECT_EQ(Settings().settingsFile, (dir_ + QStringLiteral("/Scopra.ini")).toStdString());
    EXPECT_EQ(Settings().absoluteDataDir, (dir_ + QStringLiteral("/Data/")).toStdString());
    EXPECT_EQ(Settings().numberFormat.decimalChar, ',');
    EXPECT_TRUE(SettingsFileText().isEmpty());  // created only by the first OK
}

TEST_F(SetupFormTest, FirstStartOnAnEnglishSystem) {
    setenv("LANG", "en_GB.UTF-8", 1);
    NewForm();
    // The same index constant addresses both the language list and the help list.
    EXPECT_EQ(Child<QComboBox>("SelectLanguage")->currentIndex(), kEnglish);
    EXPECT_EQ(Child<QComboBox>("SelectHelp")->currentIndex(), kEnglish);
    EXPECT_EQ(Child<QComboBox>("SelectDecimal")->currentIndex(), 0);
    EXPECT_EQ(Settings().numberFormat.decimalChar, '.');
}

TEST_F(SetupFormTest, ChoosingALanguageSetsHelpAndDecimalCharacter) {
    NewForm();
    // Each language choice also moves the help list and the decimal character: English gives the
    // point, Czech the comma.
    ChooseLanguage(kEnglish);
    EXPECT_EQ(Child<QComboBox>("SelectHelp")->currentIndex(), kEnglish);
    EXPECT_EQ(Child<QComboBox>("SelectDecimal")->currentText(), ". (Punkt)");
    ChooseLanguage(kCzech);
    EXPECT_EQ(Child<QComboBox>("SelectHelp")->currentIndex(), kCzech);
    EXPECT_EQ(Child<QComboBox>("SelectDecimal")->currentText(), ", (Komma)");
}

TEST_F(SetupFormTest, RelativeAndAbsoluteDataDirectory) {
    NewForm();
    form_->show();
    auto* edit = Child<QLineEdit>("EditDataDir");
    auto* absolute = Child<QRadioButton>("RadioDataAbsolute");
    auto* relative = Child<QRadioButton>("RadioDataRelative");
    EXPECT_TRUE(relative->isChecked());  // "./Data" starts with "."
    absolute->click();
    // Absolute resolves "./Data" against the program folder.
    EXPECT_EQ(edit->text(), dir_ + QStringLiteral("/Data"));
    relative->click();
    EXPECT_EQ(edit->text(), QStringLiteral("./Data"));
    relative->click();  // already relative: unchanged
    EXPECT_EQ(edit->text(), QStringLiteral("./Data"));

    // "../Other" also starts with ".", so it stays relative. Made absolute, it resolves against
    // the parent of dir_.
    edit->setText(QStringLiteral("../Other"));
    emit edit->editingFinished();
    EXPECT_TRUE(relative->isChecked());
    absolute->click();
    EXPECT_EQ(edit->text(), QFileInfo(dir_).absolutePath() + QStringLiteral("/Other"));

    edit->setText(QString());
    // An emptied edit becomes the absolute root "/".
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), QStringLiteral("/"));
    EXPECT_TRUE(absolute->isChecked());
    // reject closes the shown form without saving.
    form_->reject();
}

TEST_F(SetupFormTest, TheFolderDialogOpensWithNothingSelected) {
    // The data directory exists, yet the folder dialog must not preselect it: OK stays
    // disabled until the user picks a folder. (The window order gives the preferences the
    // folder selection dialog.)
    QDir(dir_).mkpath(QStringLiteral("Data"));
    // The form must come from WindowOrder, because only that route connects it to the folder
    // selection dialog.
    WindowOrder windows;
    TSetupForm* setup = windows.SetupForm();
    setup->show();
    bool seen = false;
    test::WhenModal([&seen](QWidget* modal) {
        auto* dialog = qobject_cast<TFolderSelectForm*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->Tree()->SelectedNode(), nullptr);
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled());
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    // The click blocks until the handler registered above cancels the dialog.
    setup->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_TRUE(seen);
    // Cancelling the folder dialog leaves the path unchanged.
    EXPECT_EQ(setup->findChild<QLineEdit*>(QStringLiteral("EditDataDir"))->text(),
              QStringLiteral("./Data"));
    setup->reject();
}

TEST_F(SetupFormTest, ANameWithACommaSurvivesSavingAndLoading) {
    NewForm();
    Child<QLineEdit>("EditName")->setText(QStringLiteral("Meier, Hans"));
    Child<QLineEdit>("EditCompany")->setText(QStringLiteral("Präzision \"Nord\""));
    Child<QLineEdit>("EditMark")->setText(QStringLiteral("© Präzision Nord"));
    Child<QPushButton>("ButtonOK")->click();
    QByteArray text = SettingsFileText();
    EXPECT_TRUE(text.contains("[LICENCE]"));
    // The file holds the licence section but not the plain name, and reloading must still return
    // the exact text.
    EXPECT_FALSE(text.contains("Meier"));

    // The form and the global settings are both discarded, so the second form can only learn the
    // values from the file.
    form_.reset();
    MutableSettings() = AppSettings{};
    NewForm();
    EXPECT_EQ(Child<QLineEdit>("EditName")->text(), "Meier, Hans");
    EXPECT_EQ(Child<QLineEdit>("EditCompany")->text(), "Präzision \"Nord\"");
    EXPECT_EQ(Child<QLineEdit>("EditMark")->text(), "© Präzision Nord");
    EXPECT_EQ(Settings().values.userName, "Meier, Hans");
}

TEST_F(SetupFormTest, CancelAndTheCloseButtonDiscardTheEdits) {
    WriteSettingsFile("[INTERNATIONAL]\r\nLanguage=0\r\n[LICENCE]\r\nCopyright=alt\r\n");
    NewForm();
    // Both routes are run on the same form, and each must bring back the file's values: German,
    // comma (index 1), "alt", and an empty name.
    for (bool viaCancelButton : {true, false}) {
        ChooseLanguage(kFrench);
        Child<QLineEdit>("EditMark")->setText(QStringLiteral("neu"));
        Child<QLineEdit>("EditName")->setText(QStringLiteral("neu"));
        if (viaCancelButton) {
            Child<QPushButton>("ButtonCancel")->click();
        } else {
            form_->show();
            form_->close();
        }
        EXPECT_EQ(Child<QComboBox>("SelectLanguage")->currentIndex(), kGerman);
        EXPECT_EQ(Child<QComboBox>("SelectDecimal")->currentIndex(), 1);
        EXPECT_EQ(Child<QLineEdit>("EditMark")->text(), "alt");
        EXPECT_EQ(Child<QLineEdit>("EditName")->text(), "");
        EXPECT_EQ(Settings().values.language, kGerman);
    }
    // Neither route writes, so the file stays identical byte for byte.
    EXPECT_EQ(SettingsFileText(),
              "[INTERNATIONAL]\r\nLanguage=0\r\n[LICENCE]\r\nCopyright=alt\r\n");
}

TEST_F(SetupFormTest, AHandWrittenCompareLineSurvivesEverySave) {
    // The form shows no Compare control, so the line must be carried through both saves untouched.
    WriteSettingsFile("[DATA]\r\nDirectory=/srv/daten\r\nCompare=1\r\n");
    NewForm();
    EXPECT_EQ(Settings().values.compare, 1);
    Child<QPushButton>("ButtonOK")->click();
    Child<QPushButton>("ButtonOK")->click();
    QByteArray text = SettingsFileText();
    EXPECT_TRUE(text.contains("Compare=1")) << text.constData();
    EXPECT_TRUE(text.contains("Directory=/srv/daten"));
    EXPECT_EQ(Settings().values.compare, 1);
    // The stored directory gets a trailing '/'.
    EXPECT_EQ(Settings().absoluteDataDir, "/srv/daten/");
}

TEST_F(SetupFormTest, PrecisionFromTheFileAndTheAutomaticDigits) {
    WriteSettingsFile("[INTERNATIONAL]\r\nPrecision=-2\r\n");
    NewForm();
    EXPECT_EQ(Child<QComboBox>("SelectPrecision")->currentText(), "2 oder weniger Stellen");
    EXPECT_EQ(Settings().numberFormat.fixedPrecision, -2);
    // -2 means up to two digits with trailing zeros dropped, so 1.5 prints as "1,5" with the
    // German comma.
    EXPECT_EQ(FormatValue(Settings().numberFormat, Settings().numberFormat.fixedPrecision, "", 1.5),
              "1,5");
    auto* check = Child<QCheckBox>("CheckPrecisionRange");
    check->click();
    EXPECT_TRUE(Child<QComboBox>("SelectPrecisionRange")->isEnabled());
    EXPECT_EQ(Settings().numberFormat.totalDigits, -1);  // applied only by OK
    Child<QPushButton>("ButtonOK")->click();
    // The range list defaults to "6 Gesamtstellen", so OK stores 6.
    EXPECT_EQ(Settings().numberFormat.totalDigits, 6);
    check->click();
    EXPECT_FALSE(Child<QComboBox>("SelectPrecisionRange")->isEnabled());
    form_->reject();
}

TEST_F(SetupFormTest, LogoPreviewFollowsTheEdit) {
    QString logo = dir_ + QStringLiteral("/logo.png");
    // A real 40×20 image, so the preview has something to load.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(logo));
    NewForm();
    auto* edit = Child<QLineEdit>("EditLogo");
    edit->setText(logo);
    emit edit->editingFinished();
    EXPECT_FALSE(form_->LogoPicture().isNull());
    EXPECT_FALSE(Child<QLabel>("CustomImage")->pixmap().isNull());
    Child<QPushButton>("ButtonOK")->click();
    EXPECT_EQ(Settings().values.logo, logo.toStdString());

    edit->setText(dir_ + QStringLiteral("/missing.bmp"));
    emit edit->editingFinished();
    EXPECT_TRUE(form_->LogoPicture().isNull());
    // Cleared without editingFinished, yet OK still clears both the stored path and the preview.
    edit->clear();
    Child<QPushButton>("ButtonOK")->click();
    EXPECT_TRUE(form_->LogoPicture().isNull());
    EXPECT_TRUE(Child<QLabel>("CustomImage")->pixmap().isNull());
    EXPECT_EQ(Settings().values.logo, "");
}

TEST_F(SetupFormTest, AColourSquareTakesTheChosenColour) {
    NewForm();
    // Registered before the square is activated, because the colour dialog blocks in exec().
    test::WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->findChild<QPushButton*>(QStringLiteral("ButtonHelp")), nullptr);
        dialog->setCurrentColor(QColor(0, 0, 255));
        dialog->accept();
    });
    emit Child<ColorSquare>("ShapeBad2")->activated();
    EXPECT_EQ(Child<ColorSquare>("ShapeBad2")->Color(), QColor(0, 0, 255));
    Child<QPushButton>("ButtonOK")->click();
    // Red, green and blue from low byte to high: 255 in the third byte is 255 × 65536 = 16711680,
    // the number the file holds.
    EXPECT_EQ(Settings().values.bad2, 0xFF0000u);  // blue as a Windows colour
    EXPECT_TRUE(SettingsFileText().contains("Bad2=16711680"));
}

TEST_F(SetupFormTest, HelpButtonOpensTheTopicOfThePage) {
    QDir(dir_).mkpath(QStringLiteral("Help"));
    QFile page(dir_ + QStringLiteral("/Help/Help01.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(
        "<html><body><a name=\"1201\"></a><h2>A</h2><a name=\"1203\"></a><h2>C</h2></body></html>");
    page.close();
    // This help setting has no page of its own, so the browser must fall back to Help01.html.
    WriteSettingsFile("[INTERNATIONAL]\r\nHelp=4\r\n");  // Italian: no page of its own
    NewForm();
    form_->show();
    // The third page; the expectations below tie it to anchor 1203.
    Child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    Child<QPushButton>("ButtonHelp")->click();
    QTextBrowser* browser = nullptr;
    // The help window is found among the top-level widgets by its object name.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("THelpForm") && window->isVisible()) {
            browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
        }
    }
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().fileName(), "Help01.html");
    EXPECT_EQ(browser->source().fragment(), "1203");
    browser->window()->close();
    form_->reject();
}

TEST_F(SetupFormTest, ASettingsFileThatCannotBeWrittenIsReported) {
    NewForm();
    MutableSettings().settingsFile = "/nonexistent-folder/Scopra.ini";
    QString message;
    test::WhenModal([&message](QWidget* modal) {
        // qt_msgbox_label is the object name of QMessageBox's text label.
        message = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        modal->close();
    });
    // The failing save must return false after reporting the path.
    EXPECT_FALSE(form_->SaveSettings());
    EXPECT_TRUE(message.contains(QStringLiteral("/nonexistent-folder/Scopra.ini")))
        << message.toStdString();
}

// The dialog keeps one size and one place: centred at every showing, wherever the user left
// it, and the first page in focus whichever control had it when it was closed.
TEST_F(SetupFormTest, EveryShowingHasTheSameSizePlaceAndFocus) {
    NewForm();
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());  // not resizable
    EXPECT_GE(form_->width(), 481);
    EXPECT_GE(form_->height(), 392);
    QWidget owner;
    QRect first;
    for (int showing = 0; showing < 3; ++showing) {
        // Captures `showing` and `first` by reference, and runs inside Execute's modal loop.
        test::WhenModal([&](QWidget* modal) {
            if (showing == 0)
                first = modal->geometry();
            EXPECT_EQ(modal->geometry(), first) << showing;
            EXPECT_EQ(modal->focusWidget(),
                      Child<QTabWidget>("PageControl1")->focusProxy() != nullptr
                          ? Child<QTabWidget>("PageControl1")->focusProxy()
                          : Child<QTabWidget>("PageControl1"));
            EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentIndex(), 0);
            // The user moves it, goes to another page and leaves with "Abbrechen" in focus.
            modal->move(first.topLeft() + QPoint(40, 25));
            Child<QTabWidget>("PageControl1")->setCurrentIndex(2);
            Child<QPushButton>("ButtonCancel")->setFocus();
            Child<QPushButton>("ButtonCancel")->click();
        });
        // Cancel makes Execute return false.
        EXPECT_FALSE(form_->Execute(&owner));
    }
    const QSize screen = ScreenSize();
    // Integer centring. For example, a 1024-pixel-wide screen and a 481-pixel-wide dialog give 512
    // − 240 = 272.
    EXPECT_EQ(first.x(), screen.width() / 2 - first.width() / 2);
    EXPECT_EQ(first.y(), screen.height() / 2 - first.height() / 2);
}

}  // namespace
}  // namespace scopra
