/*
 * Tests the export dialog. Choosing a plug-in, either from the installed folder or as a special
 * file, fills in its name and version and decides whether setup, the output directory and the
 * warning are available. The library is loaded only for setup or export and is unloaded again on
 * release or cancel. ModalScript acts inside the dialog's modal loop from a timer. The fixture
 * points the installed-plug-in folder at a folder that does not exist and writes a minimal
 * protocol. IsLoaded asks the dynamic loader whether a library is loaded without loading it.
 */
#include "export/export_form.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../app/qt_test_environment.h"
#include "../plugins/plugin_test_support.h"
#include "export/export_runner.h"
#include "export/plugin.h"
#include "fixture_calls.h"
#include "frame/folder_chooser.h"
#include "selection/folder_tree.h"

namespace scopra {
namespace {

namespace fs = test::fs;

// Closes every message box that comes up (recording its text) and then answers the export
// dialog with `finish` once it is up and prepared.
class ModalScript {
  public:
    // The 5 ms timer keeps firing during ExecuteExportDialog's modal loop. That lets Step act on
    // whatever modal widget is up.
    explicit ModalScript(std::function<void(TExportForm*)> finish) : finish_(std::move(finish)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
        timer_.start();
    }
    // The text of each message box that was closed, in the order the boxes appeared.
    QStringList messages;

  private:
    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        // Message boxes come first, and each one is accepted so it cannot block the dialog waiting
        // behind it.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->accept();
            return;
        }
        auto* form = qobject_cast<TExportForm*>(modal);
        // ticks_ counts up only while a visible export form is the modal widget. finish therefore
        // runs on the third such tick (1 and 2 are skipped), after the dialog has been prepared.
        if (finish_ && form != nullptr && form->isVisible() && ++ticks_ > 2) {
            // finish_ is emptied before it is called. So finish runs once, even if the timer fires
            // again inside a modal loop that finish opens.
            auto finish = std::move(finish_);
            finish_ = nullptr;
            finish(form);
        }
    }
    std::function<void(TExportForm*)> finish_;
    QTimer timer_;
    int ticks_ = 0;
};

class ExportFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder that does not exist gives no installed plug-ins, so each test starts with only
        // the special-file choice.
        form_.SetInstalledPluginFolder(QString::fromStdString(folder_ / "no-plugins"));
        test::WriteFile(protocol_, "[BASIC]\r\nResult=0\r\n");
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = form_.findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT: a wrong name is recorded as a failure and null is returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Chooses `path` as the special plug-in (as the browse button does) and evaluates it.
    void ChooseSpecial(const std::string& path) {
        Find<QLineEdit>("EditPluginSpecial")->setText(QString::fromStdString(path));
        // The click makes the form evaluate the file named in the edit field.
        Find<QRadioButton>("RadioPluginSpecial")->click();
    }
    bool Enabled(const char* name) { return Find<QWidget>(name)->isEnabled(); }
    bool Shown(const char* name) { return !Find<QWidget>(name)->isHidden(); }
    static bool IsLoaded(const std::string& path) {
        // With RTLD_NOLOAD a handle is returned only if the library is already loaded, and nothing
        // new is loaded. The dlclose gives back the reference that this call added.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose(handle);
        return handle != nullptr;
    }

    test::TempFolder folder_;
    std::string protocol_ = folder_ / "protocol.txt";
    TExportForm form_;
};

TEST_F(ExportFormTest, FirstShowingWithoutPluginsOffersTheSpecialFileOnly) {
    ModalScript script([](TExportForm* form) { form->reject(); });
    // Rejecting the dialog gives false. No special file is set, so no message box comes up.
    EXPECT_FALSE(form_.ExecuteExportDialog());
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_TRUE(Enabled("ButtonOK"));
    EXPECT_FALSE(Enabled("ButtonPluginSetup"));
    EXPECT_TRUE(Find<QLineEdit>("EditName")->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("EditVersion")->text().isEmpty());
    EXPECT_FALSE(Shown("LabelWarn"));
    EXPECT_FALSE(Shown("ImageWarn"));
    EXPECT_FALSE(Enabled("RadioPluginInstalled"));
    EXPECT_FALSE(Enabled("ComboPluginsInstalled"));
    EXPECT_TRUE(Find<QRadioButton>("RadioPluginSpecial")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RadioFilesAll")->isChecked());
    EXPECT_EQ(form_.windowTitle(), "Messprotokolle exportieren");
}

TEST_F(ExportFormTest, WhatThePluginCanDoSetsTheControls) {
    // Integral (flags 7): setup and the warning, no output directory.
    ChooseSpecial(test::PluginFolder() + "Integral.so");
    EXPECT_TRUE(Enabled("ButtonOK"));
    EXPECT_TRUE(Enabled("ButtonPluginSetup"));
    EXPECT_FALSE(Enabled("CheckBoxTarget"));
    EXPECT_TRUE(Shown("LabelWarn"));
    EXPECT_TRUE(Shown("ImageWarn"));
    EXPECT_EQ(Find<QLineEdit>("EditName")->text(), "INTEGRAL.SO");
    EXPECT_FALSE(Find<QLineEdit>("EditVersion")->text().isEmpty());
    // Evaluating a plug-in to fill the controls does not leave its library loaded.
    EXPECT_FALSE(form_.Plugin()->IsLoaded());  // loaded only for setup or export

    // A script: the output directory, no warning, no setup.
    const std::string script = folder_ / "export.sh";
    test::WriteFile(script, "true\n");
    ChooseSpecial(script);
    EXPECT_TRUE(Enabled("CheckBoxTarget"));
    EXPECT_FALSE(Enabled("ButtonPluginSetup"));
    EXPECT_FALSE(Shown("LabelWarn"));
    EXPECT_EQ(Find<QLineEdit>("EditName")->text(), "EXPORT.SH");

    // A file that does not exist changes nothing.
    ChooseSpecial(folder_ / "gone.so");
    // A choice that fails keeps the plug-in evaluated before it, and keeps its controls.
    EXPECT_EQ(form_.Plugin()->PluginFileName(), "EXPORT.SH");
    EXPECT_TRUE(Enabled("CheckBoxTarget"));
}

TEST_F(ExportFormTest, ANonPluginIsReportedAtEveryShowing) {
    const std::string notes = folder_ / "notes.txt";
    test::WriteFile(notes, "text\n");
    Find<QLineEdit>("EditPluginSpecial")->setText(QString::fromStdString(notes));
    // The same file is shown twice. Each showing has to report it again and clear the name and the
    // buttons again.
    for (int showing = 1; showing <= 2; ++showing) {
        ModalScript script([](TExportForm* form) { form->reject(); });
        form_.ExecuteExportDialog();
        ASSERT_EQ(script.messages.size(), 1) << "showing " << showing;
        EXPECT_EQ(script.messages[0], "Die Datei \"NOTES.TXT\" ist kein Tarvex-Plugin");
        EXPECT_FALSE(Enabled("ButtonOK"));
        EXPECT_FALSE(Enabled("ButtonPluginSetup"));
        EXPECT_FALSE(Enabled("CheckBoxTarget"));
        EXPECT_TRUE(Find<QLineEdit>("EditName")->text().isEmpty());
    }
}

TEST_F(ExportFormTest, AFolderChosenWhileTheBoxIsDisabledIsStillPassed) {
    const std::string outFolder = folder_ / "out";
    fs::create_directory(outFolder);
    // The user picks the output folder in the folder selection dialog.
    struct PickOut : FolderChooser {
        QString answer;
        // Answers the folder question without a dialog, with the test's folder.
        bool ChooseFolder(const QString&, QString* folder) override {
            *folder = answer;
            return true;
        }
    } select;
    select.answer = QString::fromStdString(outFolder);
    // The form keeps this pointer, so select has to live until the form no longer uses it.
    form_.SetFolderChooser(&select);
    // A library without marker under ".dcp": export only, no output directory of its own.
    const std::string library = folder_ / "Full.dcp";
    fs::copy_file(std::string(SCOPRA_EXPORT_FIXTURES) + "/fixture_full.so", library);
    ChooseSpecial(library);
    ASSERT_FALSE(Enabled("CheckBoxTarget"));

    // Choosing a folder checks the box even while the box stays disabled, and fills and enables
    // the target edit field.
    Find<QToolButton>("SpeedButtonDir")->click();
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxTarget")->isChecked());
    EXPECT_FALSE(Enabled("CheckBoxTarget"));
    EXPECT_TRUE(Enabled("EditTargetSpecial"));
    EXPECT_EQ(Find<QLineEdit>("EditTargetSpecial")->text().toStdString(), outFolder);

    Find<QPushButton>("ButtonOK")->click();
    EXPECT_EQ(form_.OutputDirectory().toStdString(), outFolder);
    // The export loads the library. dlopen with RTLD_NOLOAD then reaches that same loaded
    // instance, so FixtureRecorder reads what the export recorded.
    ASSERT_TRUE(form_.ExportWithPlugin(QString::fromStdString(protocol_)));
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto recorder = reinterpret_cast<FixtureRecorderFunction>(dlsym(handle, "FixtureRecorder"));
    EXPECT_EQ(recorder()->exportExCalls, 1);
    EXPECT_EQ(std::string(recorder()->lastDirectory), outFolder);
    // Gives back only the reference that the dlopen above added.
    dlclose(handle);

    // Unchecked, nothing is passed.
    Find<QCheckBox>("CheckBoxTarget")->setChecked(false);
    Find<QPushButton>("ButtonOK")->click();
    EXPECT_TRUE(form_.OutputDirectory().isEmpty());
    // Releasing the plug-in drops the last reference, so the library is unloaded.
    form_.ReleasePlugin();
    EXPECT_FALSE(IsLoaded(library));
}

// A file chosen with the browse button is the plug-in from then on, also while an installed
// plug-in was the choice: the special option is selected and the file evaluated.
TEST_F(ExportFormTest, AFileChosenWithTheBrowseButtonIsSelectedOverTheInstalledPlugin) {
    // With real installed plug-ins the installed choice is selected at first. The browse button
    // has to switch away from it.
    form_.SetInstalledPluginFolder(QString::fromStdString(test::PluginFolder()));
    const std::string library = folder_ / "Chosen.dcp";
    fs::copy_file(std::string(SCOPRA_EXPORT_FIXTURES) + "/fixture_full.so", library);
    ModalScript script([&](TExportForm* form) {
        ASSERT_TRUE(
            form->findChild<QRadioButton*>(QStringLiteral("RadioPluginInstalled"))->isChecked());
        // Answers the file dialog that the browse button opens by selecting the fixture library
        // and accepting.
        test::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(library));
            // accept is a slot of QFileDialog, so it can be called by name.
            QMetaObject::invokeMethod(dialog, "accept");  // as "Öffnen" does
        });
        form->findChild<QToolButton*>(QStringLiteral("SpeedButtonPlugin"))->click();
        form->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    ASSERT_TRUE(form_.ExecuteExportDialog());
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_TRUE(Find<QRadioButton>("RadioPluginSpecial")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("EditPluginSpecial")->text().toStdString(), library);
    ASSERT_NE(form_.Plugin(), nullptr);
    EXPECT_EQ(form_.Plugin()->Path(), library);
    EXPECT_EQ(Find<QLineEdit>("EditName")->text(), "CHOSEN.DCP");
    form_.ReleasePlugin();
}

TEST_F(ExportFormTest, CancelReleasesAndUnloadsThePlugin) {
    const std::string library = folder_ / "Cancel.dcp";
    fs::copy_file(std::string(SCOPRA_EXPORT_FIXTURES) + "/fixture_full.so", library);
    Find<QLineEdit>("EditPluginSpecial")->setText(QString::fromStdString(library));
    ModalScript script([&](TExportForm* form) {
        ASSERT_NE(form->Plugin(), nullptr);
        // Loading it here means Cancel has to unload it.
        form->Plugin()->LoadPlugin();  // as "Setup ..." would
        EXPECT_TRUE(IsLoaded(library));
        form->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    // A single selected protocol. Cancel ends the run with false and frees the form's plug-in.
    EXPECT_FALSE(RunViewerExport(form_, {{protocol_, true}}, nullptr, {}));
    EXPECT_EQ(form_.Plugin(), nullptr);
    EXPECT_FALSE(IsLoaded(library));
}

TEST_F(ExportFormTest, InstalledPluginsAreOfferedAndEvaluated) {
    const std::string installed = folder_ / "Plug-In";
    fs::create_directory(installed);
    fs::copy_file(test::PluginFolder() + "Excel.dcp", installed + "/Excel.dcp");
    fs::copy_file(test::PluginFolder() + "Integral.so", installed + "/Integral.so");
    test::WriteFile(installed + "/Integral.ini", "[DEFAULT]\r\n");
    form_.SetInstalledPluginFolder(QString::fromStdString(installed));
    // Fills the combo box with the installed plug-ins sorted by name, and selects and evaluates
    // the first one.
    form_.PrepareDialog();
    auto* combo = Find<QComboBox>("ComboPluginsInstalled");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Excel.dcp");
    EXPECT_EQ(combo->itemText(1), "Integral.so");
    EXPECT_TRUE(Find<QRadioButton>("RadioPluginInstalled")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("EditName")->text(), "EXCEL.DCP");
    EXPECT_FALSE(Enabled("ButtonPluginSetup"));

    // Moving to the next entry evaluates Integral, which has a setup.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(Find<QLineEdit>("EditName")->text(), "INTEGRAL.SO");
    EXPECT_TRUE(Enabled("ButtonPluginSetup"));
    // The next showing offers the same entry again.
    form_.PrepareDialog();
    EXPECT_EQ(combo->currentText(), "Integral.so");
    EXPECT_EQ(Find<QLineEdit>("EditName")->text(), "INTEGRAL.SO");
}

}  // namespace
}  // namespace scopra
