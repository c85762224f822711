/*
 * Drives the setup dialog TMainForm through its child widgets, found by object name. Tests fill in
 * fields, click OK and then read back the Integral.ini that was written. The decimal separator
 * given to the constructor decides how numbers are shown. Names are written in Windows-1252 with
 * CRLF line ends. A value that is not a number shows a message box, keeps the dialog open and
 * leaves the file unchanged. An installed program reads the system folder's defaults and saves
 * into the user folder. The last test checks the tab order, that OK is not a default button, and
 * the window title.
 */
#include "integral-setup/setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "../app/qt_test_environment.h"
#include "../plugins/plugin_test_support.h"

namespace scopra::setup {
namespace {

class SetupFormTest : public ::testing::Test {
  protected:
    // A portable program folder: Integral.ini beside the program, read and written there.
    SettingsFiles Files() const {
        // This is the portable case: the third argument is true, and there is no user folder and
        // no system folder. The installed-program test passes false together with both folders.
        return SettingsFilesFor(folder_.Path(), "Integral.ini", true, "", "");
    }
    template <typename T>
    T* Find(TMainForm& form, const char* name) {
        // If no child has that name, the test fails without stopping and nullptr is returned.
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    test::TempFolder folder_;
};

TEST_F(SetupFormTest, WithoutAFileShowsTheDefaultsAndOkCreatesIt) {
    // The form is given ',' as the decimal separator, so numbers are shown and accepted with a
    // comma.
    TMainForm form(Files(), ',');
    form.show();
    EXPECT_EQ(Find<QLineEdit>(form, "EditComponent")->text(), "*");
    EXPECT_EQ(Find<QLineEdit>(form, "EditMaxLimit")->text(), "1");
    EXPECT_EQ(Find<QLineEdit>(form, "EditNameArea")->text(), "Curve area");
    EXPECT_EQ(Find<QComboBox>(form, "ComboRefStyle")->currentText(), "Absolute (Zero)");
    // Text typed with a comma is written as it stands, as the MinArea check below shows.
    Find<QLineEdit>(form, "EditMinLimit")->setText("1,5");
    Find<QLineEdit>(form, "EditNameRef")->setText("Bezug Ü");
    Find<QPushButton>(form, "ButtonOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string text = *test::ReadFile(folder_ / "Integral.ini");
    EXPECT_NE(text.find("[GENERAL]"), std::string::npos);
    EXPECT_NE(text.find("MinArea=1,5\r\n"), std::string::npos) << text;
    // \xDC is Ü in Windows-1252, so the file is not written as UTF-8.
    EXPECT_NE(text.find("Reference=Bezug \xDC\r\n"), std::string::npos) << "Windows-1252";
}

TEST_F(SetupFormTest, StyleNineShowsNoSelectionAndOkWritesMinusOne) {
    // The file holds "2.5" with a point. The form shows it in its own format as "2,5".
    test::WriteFile(folder_ / "Integral.ini", "[DEFAULT]\r\nStyle=9\r\nMinArea=2.5\r\n");
    TMainForm form(Files(), ',');
    form.show();
    // Style 9 is outside the combo box's list, so nothing is selected, and OK writes -1.
    EXPECT_EQ(Find<QComboBox>(form, "ComboRefStyle")->currentIndex(), -1);
    EXPECT_EQ(Find<QLineEdit>(form, "EditMinLimit")->text(), "2,5");
    Find<QPushButton>(form, "ButtonOK")->click();
    EXPECT_NE(test::ReadFile(folder_ / "Integral.ini")->find("Style=-1\r\n"), std::string::npos);
}

TEST_F(SetupFormTest, ANonNumberStopsOkWithTheConversionMessage) {
    const std::string before = "[DEFAULT]\r\nOffset=1\r\n";
    test::WriteFile(folder_ / "Integral.ini", before);
    TMainForm form(Files(), ',');
    form.show();
    // Offset is cleared as well, yet the only message captured names 'zwei', the MaxLimit text.
    Find<QLineEdit>(form, "EditOffset")->setText("");
    Find<QLineEdit>(form, "EditMaxLimit")->setText("zwei");
    QString message;
    // The handler must be in place before the click, because the message box is modal and would
    // otherwise block inside click(). Accepting it lets the click return.
    test::WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text();
            box->accept();
        }
    });
    Find<QPushButton>(form, "ButtonOK")->click();
    EXPECT_EQ(message, "'zwei' ist kein gültiger Gleitkommawert");
    // After the refusal the dialog is still open and the file is byte for byte what it was.
    // reject() then closes it without saving.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(test::ReadFile(folder_ / "Integral.ini"), before);
    form.reject();
}

TEST_F(SetupFormTest, AnInstalledProgramShowsTheSystemsDefaultsAndSavesTheUsersFile) {
    const std::string program = folder_ / "Plug-In";
    const std::string system = folder_ / "etc";
    const std::string user = folder_ / "config/Scopra";  // made by the first save
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(system);
    const std::string defaults = "[DEFAULT]\r\nMaxArea=7\r\n[SITE]\r\nLine=3\r\n";
    test::WriteFile(system + "/Integral.ini", defaults);
    // The program folder's own Integral.ini says MaxArea=1, but an installed program shows 7 from
    // the system file instead.
    test::WriteFile(program + "/Integral.ini", "[DEFAULT]\r\nMaxArea=1\r\n");
    // The user folder does not exist yet; the first save creates it.
    const SettingsFiles files = SettingsFilesFor(program, "Integral.ini", false, user, system);
    {
        TMainForm form(files, '.');
        form.show();
        EXPECT_EQ(Find<QLineEdit>(form, "EditMaxLimit")->text(), "7");
        Find<QLineEdit>(form, "EditMaxLimit")->setText("8");
        Find<QPushButton>(form, "ButtonOK")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const std::optional<std::string> saved = test::ReadFile(user + "/Integral.ini");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("MaxArea=8\r\n"), std::string::npos) << *saved;
    // The [SITE] section is not something the form edits, yet it is carried over from the defaults
    // into the user's file.
    EXPECT_NE(saved->find("[SITE]\r\nLine=3\r\n"), std::string::npos) << "kept from the defaults";
    // The system file itself is never written.
    EXPECT_EQ(test::ReadFile(system + "/Integral.ini"), defaults);
    // From now on the user's file is shown.
    TMainForm again(files, '.');
    again.show();
    EXPECT_EQ(Find<QLineEdit>(again, "EditMaxLimit")->text(), "8");
}

TEST_F(SetupFormTest, KeyboardOrderAndNoDefaultButton) {
    TMainForm form(Files(), '.');
    // This is the expected tab order, from the first field to Cancel.
    const char* expected[] = {"EditComponent", "EditMinLimit", "EditMaxLimit", "ComboRefStyle",
                              "EditOffset",    "EditNameArea", "EditNameRef",  "EditNameWidth",
                              "EditMinimum",   "EditMaximum",  "ButtonOK",     "ButtonCancel"};
    QWidget* w = Find<QLineEdit>(form, "EditComponent");
    for (const char* name : expected) {
        EXPECT_EQ(w->objectName(), name);
        w = w->nextInFocusChain();
        // Widgets that take no focus, or that are disabled, are skipped; they are not stops in the
        // tab order.
        while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) {
            w = w->nextInFocusChain();
        }
    }
    // OK is neither default nor autoDefault, so pressing Enter in a field does not accept the
    // dialog through QDialog's default-button handling.
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonOK")->isDefault());
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonOK")->autoDefault());
    EXPECT_EQ(form.windowTitle(), "Setup for Tarvex-PlugIn \"Integral\"");
}

}  // namespace
}  // namespace scopra::setup
