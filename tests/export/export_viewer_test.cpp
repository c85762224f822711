// The export run from the viewer window, end to end: the viewer's "Exportieren ...", the
// export dialog, both plug-ins of the program folder, the summary, and the list read again.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "../app/qt_test_environment.h"
#include "../plugins/plugin_test_support.h"
#include "app/window_order.h"
#include "display/browser_form.h"
#include "export/export_form.h"
#include "export/export_runner.h"
#include "export/plugin.h"
#include "fixture_calls.h"

namespace scopra {
namespace {

namespace fs = test::fs;

// Answers the export dialog with `answer` and closes (and records) every message box.
class DialogAnswer {
  public:
    // The timer fires every 5 ms on the GUI thread, and a modal dialog keeps running an event
    // loop, so the lambda still gets its turn while the export dialog or a message box is open and
    // acts on whichever is the active modal widget.
    explicit DialogAnswer(std::function<void(TExportForm*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Texts are kept in the order the boxes came up; accepting each one lets the code
                // that opened it go on.
                messages << box->text();
                box->accept();
            } else if (auto* form = qobject_cast<TExportForm*>(modal);
                       form != nullptr && answer_ && ++ticks_ > 2) {
                // The answer runs only once the form has been the modal widget on three ticks,
                // since ticks_ counts just those. It is moved out and cleared before it runs,
                // because a moved-from std::function need not be empty and the call may reach a
                // nested event loop whose ticks must not run it a second time.
                auto next = std::move(answer_);
                answer_ = nullptr;
                next(form);
            }
        });
        // The timer is a member, so it stops when the object goes out of scope; each block below
        // answers only its own run.
        timer_.start(5);
    }
    // Public so the tests can wait on its size: one entry means the summary box has come and gone.
    QStringList messages;

  private:
    // Empty once it has run; later ticks then only close message boxes.
    std::function<void(TExportForm*)> answer_;
    QTimer timer_;
    int ticks_ = 0;
};

// Fills in and confirms the export dialog. ASSERT_TRUE here returns from this helper only, not
// from the calling test.
void ChooseInstalled(TExportForm* form, const QString& name, bool allRows) {
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("ComboPluginsInstalled"));
    ASSERT_TRUE(test::ChooseWithKeys(combo, name));
    // allRows picks between exporting every listed protocol and only the selected rows.
    form->findChild<QRadioButton*>(allRows ? QStringLiteral("RadioFilesAll")
                                           : QStringLiteral("RadioFilesSelection"))
        ->setChecked(true);
    form->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
}

TEST(ExportFromViewer, BothPluginsThroughTheViewerWindow) {
    test::TempFolder folder;
    QStringList paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        // Three copies of one protocol, so every row starts with the same verdict, IO, and any
        // change is the export's doing.
        fs::copy_file(std::string(SCOPRA_TEST_DATA) + "/display/io_full.txt", folder / name);
        paths << QString::fromStdString(folder / name);
    }
    TBrowserForm browser;
    TExportForm form;
    form.SetInstalledPluginFolder(QString::fromStdString(test::PluginFolder()));
    // Wires the viewer's export button to this form, which is reused for all three runs below.
    ConnectViewerExport(&browser, &form);
    ASSERT_TRUE(browser.FillProtocolList(paths));
    browser.show();
    auto* list = browser.findChild<QTreeView*>(QStringLiteral("ListView"));
    // Reads the text of column 0 of a row, where the list shows the verdict.
    const auto verdict = [list](int row) { return list->model()->index(row, 0).data().toString(); };
    auto* exportButton = browser.findChild<QPushButton*>(QStringLiteral("ButtonExport"));
    ASSERT_TRUE(exportButton->isEnabled());
    EXPECT_EQ(verdict(0), "IO");

    // Integral judges every listed protocol and writes its verdict into it; the list shows
    // the new verdict at once.
    {
        DialogAnswer answer([](TExportForm* f) { ChooseInstalled(f, "Integral.so", true); });
        exportButton->click();
        // Only message boxes are recorded, so the single entry is the summary.
        ASSERT_TRUE(test::WaitUntil([&] { return answer.messages.size() == 1; }));
        EXPECT_EQ(answer.messages[0], "3 von 3 Messprotokollen exportiert.");
    }
    // After the run the form holds no plug-in any more.
    EXPECT_EQ(form.Plugin(), nullptr);
    for (const QString& path : paths) {
        const std::string text = *test::ReadFile(path.toStdString());
        // Each file must now hold the plug-in's section and name, so all three were written, not
        // just the first.
        EXPECT_NE(text.find("[PLUGIN3]"), std::string::npos) << path.toStdString();
        EXPECT_NE(text.find("Integral"), std::string::npos);
    }
    // The rows read NIO without the list being filled again by the test.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(verdict(r), "NIO") << r;
    }

    // Excel writes a CSV file beside the one marked protocol only.
    list->clearSelection();
    // Row 1 alone is selected; the Rows flag marks the whole row, as a click would.
    list->selectionModel()->select(list->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Taken before the run, since its CSV file is named after this path.
    const std::string marked = browser.RowPath(1).toStdString();
    {
        DialogAnswer answer([](TExportForm* f) { ChooseInstalled(f, "Excel.dcp", false); });
        exportButton->click();
        ASSERT_TRUE(test::WaitUntil([&] { return answer.messages.size() == 1; }));
        EXPECT_EQ(answer.messages[0], "1 von 1 Messprotokollen exportiert.");
    }
    // Counting all CSV files in the folder shows that neither the unselected rows nor the Integral
    // run made one.
    int csvFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        csvFiles += entry.path().extension() == ".csv";
    }
    EXPECT_EQ(csvFiles, 1);
    // The CSV file takes the protocol's name with its extension replaced, e.g. x.txt gives x.csv.
    EXPECT_TRUE(fs::exists(fs::path(marked).replace_extension(".csv")));

    // A protocol that has gone is named at the end; the others are still exported.
    fs::remove(paths[2].toStdString());
    {
        // The third file was removed after the list was filled, so the list still names it; with
        // all rows chosen the summary counts 3 protocols, 2 exported, and names the missing path
        // after the count.
        DialogAnswer answer([](TExportForm* f) { ChooseInstalled(f, "Excel.dcp", true); });
        exportButton->click();
        ASSERT_TRUE(test::WaitUntil([&] { return answer.messages.size() == 1; }));
        EXPECT_TRUE(answer.messages[0].startsWith("2 von 3 Messprotokollen exportiert."));
        EXPECT_TRUE(answer.messages[0].contains(paths[2]));
    }
    browser.hide();
}

// A protocol Integral may not write back is not counted as exported: the summary names it with
// the reason.
TEST(ExportFromViewer, TheSummaryNamesProtocolsTheVerdictWasNotWrittenInto) {
    test::TempFolder folder;
    QStringList paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        fs::copy_file(std::string(SCOPRA_TEST_DATA) + "/display/io_full.txt", folder / name);
        paths << QString::fromStdString(folder / name);
    }
    // Made read-only before the list is filled, so Integral can read b.txt but not write its
    // verdict back.
    ASSERT_EQ(chmod((folder / "b.txt").c_str(), 0444), 0);
    TBrowserForm browser;
    TExportForm form;
    form.SetInstalledPluginFolder(QString::fromStdString(test::PluginFolder()));
    ConnectViewerExport(&browser, &form);
    ASSERT_TRUE(browser.FillProtocolList(paths));
    browser.show();
    // All rows, so the write-protected file is among those sent to the plug-in.
    DialogAnswer answer([](TExportForm* f) { ChooseInstalled(f, "Integral.so", true); });
    browser.findChild<QPushButton*>(QStringLiteral("ButtonExport"))->click();
    ASSERT_TRUE(test::WaitUntil([&] { return answer.messages.size() == 1; }));
    ASSERT_EQ(answer.messages.size(), 1);
    EXPECT_TRUE(answer.messages[0].startsWith("2 von 3 Messprotokollen exportiert."))
        << answer.messages[0].toStdString();
    // The reason follows the path after a colon; paths[1] is b.txt.
    EXPECT_TRUE(answer.messages[0].contains(paths[1] + ": write-protected"))
        << answer.messages[0].toStdString();
    browser.hide();
}

// The plug-in is called off the GUI thread: while it works, the viewer answers, the progress
// window comes up, another "Exportieren ..." starts nothing, and "Abbrechen" stops the run
// after the protocol at hand.
TEST(ExportFromViewer, RunsBehindItsProgressWindowUntilAbbrechen) {
    test::TempFolder folder;
    QStringList paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        fs::copy_file(std::string(SCOPRA_TEST_DATA) + "/display/io_full.txt", folder / name);
        paths << QString::fromStdString(folder / name);
    }
    // The .dcp extension makes the file count as a library plug-in without a marker, so the test
    // fixture can be given as the special plug-in.
    const std::string library = folder / "Held.dcp";
    fs::copy_file(std::string(SCOPRA_EXPORT_FIXTURES) + "/fixture_full.so", library);
    // The test loads the very file the export will load; the dynamic loader keeps one copy per
    // path, so the test and the plug-in share the gate and the recorder, and this handle keeps
    // them readable after the plug-in is released.
    void* handle = dlopen(library.c_str(), RTLD_NOW);
    ASSERT_NE(handle, nullptr);
    FixtureGate* gate = reinterpret_cast<FixtureGateFunction>(dlsym(handle, "FixtureGateOf"))();
    // With hold set, the first export call waits inside the library until the test clears it
    // below.
    gate->hold = true;

    TBrowserForm browser;
    TExportForm form;
    // A folder that does not exist, so no installed plug-in is offered and the special path is the
    // one used.
    form.SetInstalledPluginFolder(QString::fromStdString(folder / "none"));
    ConnectViewerExport(&browser, &form);
    ASSERT_TRUE(browser.FillProtocolList(paths));
    browser.show();
    auto* exportButton = browser.findChild<QPushButton*>(QStringLiteral("ButtonExport"));
    // Types the library path, switches to the special plug-in and confirms for all rows.
    DialogAnswer answer([&library](TExportForm* f) {
        f->findChild<QLineEdit*>(QStringLiteral("EditPluginSpecial"))
            ->setText(QString::fromStdString(library));
        f->findChild<QRadioButton*>(QStringLiteral("RadioPluginSpecial"))->click();
        f->findChild<QRadioButton*>(QStringLiteral("RadioFilesAll"))->setChecked(true);
        f->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // Checked as soon as the click returns, while the held call keeps the run going.
    EXPECT_TRUE(ExportRunning(form));
    ASSERT_TRUE(test::WaitUntil([&] { return gate->entered == 1; }));
    QProgressDialog* progress = nullptr;
    // Found by object name among the viewer's children and polled, as it need not be visible at
    // once.
    ASSERT_TRUE(test::WaitUntil([&] {
        progress = browser.findChild<QProgressDialog*>(QStringLiteral("ExportProgress"));
        return progress != nullptr && progress->isVisible();
    }));
    // The label counts protocols from 1: the held call is on the first of three.
    EXPECT_EQ(progress->labelText(), "Messprotokoll 1 von 3");

    {
        int dialogs = 0;
        // Would cancel a dialog that opened anyway, so the test goes on and dialogs shows it; the
        // block ends this watcher before the real summary comes.
        DialogAnswer again([&dialogs](TExportForm* f) {
            ++dialogs;
            f->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
        });
        exportButton->click();
        EXPECT_EQ(dialogs, 0);
        // No summary yet either: the first run is still held.
        EXPECT_TRUE(answer.messages.isEmpty());
    }

    // The progress window's push button is its cancel button.
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    // Cancel is pressed while the plug-in is still held and only then released, so the stop is
    // seen before a second protocol starts: one of three is exported.
    QTest::mouseClick(cancel, Qt::LeftButton);
    gate->hold = false;
    ASSERT_TRUE(test::WaitUntil([&] { return answer.messages.size() == 1; }));
    EXPECT_EQ(answer.messages[0],
              "1 von 3 Messprotokollen exportiert.\nDer Export wurde abgebrochen.");
    // The gate and the recorder both show that the plug-in was called exactly once.
    EXPECT_EQ(gate->entered, 1);
    EXPECT_EQ(reinterpret_cast<FixtureRecorderFunction>(dlsym(handle, "FixtureRecorder"))()
                  ->exportExCalls,
              1);
    // The run is over and the form has let go of the library.
    EXPECT_FALSE(ExportRunning(form));
    EXPECT_EQ(form.Plugin(), nullptr);
    browser.hide();
    // Drops the test's own reference, taken above.
    dlclose(handle);
}

}  // namespace
}  // namespace scopra
