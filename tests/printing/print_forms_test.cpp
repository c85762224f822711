// The print dialog and the report form on the offscreen platform, with a printer catalogue
// of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include "frame/ui_language.h"
#include "pdf_tools.h"
#include "printing/print_form.h"
#include "printing/printer_dialog_form.h"
#include "protocol/dictionary.h"
#include "report_fixture.h"

namespace scopra {
namespace {

// Builds the one application for every test. Before it exists, it points the offscreen platform at
// a config file with a single 1366×768 screen, and it points XDG_CONFIG_HOME at a temporary
// directory so QSettings writes land there. Both variables are set before the QApplication is
// constructed because the platform is chosen and configured then.
QApplication& App() {
    // argc and argv are static because a QApplication must keep the same argc and argv valid for
    // its whole life.
    static int argc = 1;
    static char name[] = "print-forms-test";
    static char* argv[] = {name, nullptr};
    // The offscreen screen of a laptop, lower than the preview's usual 1000 pixels.
    static QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/scopra-screens-XXXXXX.json"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Only an unset or plain offscreen platform is replaced. An unset one becomes offscreen with
    // the laptop screen, and any other platform chosen by the runner is kept as it is.
    if ((platform.isEmpty() || platform == "offscreen") && screens.open()) {
        screens.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
            "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    // Static, so the directory outlives the application and every QSettings write of the run.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The static local is initialised once, so later calls return the same application, which is
    // never deleted.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A fixed printer catalogue with three entries and Office as default. Lab offers only Letter, the
// others A4, Letter and A5. Every printer reports the same two bins, with A4 and Auto as current.
class FakeCatalog : public PrinterCatalog {
  public:
    QStringList PrinterNames() const override {
        // The PDF entry comes third, which is why the tests choose row 2 to print to a file.
        return {QStringLiteral("Office"), QStringLiteral("Lab"), kPdfPrinterName};
    }
    QString DefaultPrinter() const override { return QStringLiteral("Office"); }
    // Lab's single Letter paper forces a paper change when the list moves from Office (A4) to Lab.
    QList<QPageSize> Papers(const QString& printer) const override {
        if (printer == QLatin1String("Lab")) {
            return {QPageSize(QPageSize::Letter)};
        }
        return {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::A5)};
    }
    QStringList Bins(const QString&) const override {
        return {QStringLiteral("Auto"), QStringLiteral("Tray 2")};
    }
    QString CurrentPaper(const QString&) const override { return QStringLiteral("A4"); }
    QString CurrentBin(const QString&) const override { return QStringLiteral("Auto"); }
};

class PrintFormsTest : public ::testing::Test {
  protected:
    // Removes the saved "Printing" group first, so choices stored by one test (see
    // SavedSettingsComeBackInANewDialog) do not reach the next test's dialog, which is created
    // afterwards.
    void SetUp() override {
        App();
        QSettings(QStringLiteral("Ostrak"), QStringLiteral("Tarvex"))
            .remove(QStringLiteral("Printing"));
        dialog_ = std::make_unique<TPrinterDialogForm>(nullptr, std::make_unique<FakeCatalog>());
        // Errors are collected rather than shown, so no message box waits for a click and
        // PaperRuleOnPrint can compare the texts.
        dialog_->ShowErrorMessage = [this](const QString& text) { errors_ << text; };
    }
    std::unique_ptr<TPrinterDialogForm> dialog_;
    QStringList errors_;
};

TEST_F(PrintFormsTest, StartsWithTheDefaultPrinterAndItsPapers) {
    ASSERT_NE(dialog_->ListViewPrinters->currentItem(), nullptr);
    EXPECT_EQ(dialog_->ListViewPrinters->currentItem()->text(), QStringLiteral("Office"));
    // All three catalogue entries are listed, and Office's three papers fill the combo.
    EXPECT_EQ(dialog_->ListViewPrinters->count(), 3);
    EXPECT_EQ(dialog_->ComboBoxPaper->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(dialog_->ComboBoxPaper->count(), 3);
    EXPECT_TRUE(dialog_->RadioButtonColor->isChecked());
    EXPECT_TRUE(dialog_->RadioButtonPrintPage->isChecked());
    EXPECT_TRUE(dialog_->RadioButtonFilesSelection->isChecked());
    // With one copy, sorting is disabled, and the page limit field stays disabled until the
    // page-range button is chosen.
    EXPECT_FALSE(dialog_->CheckBoxSort->isEnabled());
    EXPECT_FALSE(dialog_->EditPageLimit->isEnabled());
    // Another printer keeps the paper when it has it, else takes its first.
    dialog_->ListViewPrinters->setCurrentRow(1);
    // startsWith, because the entry may carry more than the bare paper name.
    EXPECT_TRUE(dialog_->ComboBoxPaper->currentText().startsWith(QStringLiteral("Letter")));
}

// Each case shows how the copies text is read: "0" and "abc" both give one copy and leave sorting
// disabled, while "3" gives three copies and enables it. Choices() is read after each Print click
// because the click is what takes the fields over.
TEST_F(PrintFormsTest, CopiesRuleAndPageLimit) {
    struct Case {
        const char* text;
        int copies;
        bool sortEnabled;
    };
    for (const Case& c : {Case{"0", 1, false}, Case{"abc", 1, false}, Case{"3", 3, true}}) {
        dialog_->EditCopies->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog_->CheckBoxSort->isEnabled(), c.sortEnabled) << c.text;
        dialog_->ButtonPrint->click();
        EXPECT_EQ(dialog_->Choices().copies, c.copies) << c.text;
    }
    dialog_->RadioButtonPageRange->click();
    EXPECT_TRUE(dialog_->EditPageLimit->isEnabled());
    // With the page-range button chosen but the field left empty, the limit comes out as 0.
    dialog_->ButtonPrint->click();
    EXPECT_EQ(dialog_->Choices().pageLimit, 0);  // empty: all pages
    dialog_->EditPageLimit->setText(QStringLiteral("2"));
    dialog_->ButtonPrint->click();
    EXPECT_EQ(dialog_->Choices().pageLimit, 2);
}

// The list and statistics reports force "all protocols" and disable the zoom, and the page report
// restores the selection and the zoom. Statistics ends up as ReportKind::Family, and grey printing
// is colour mode 2.
TEST_F(PrintFormsTest, ReportKindSwitchesTheProtocolChoiceAndTheZoom) {
    dialog_->RadioButtonPrintList->click();
    EXPECT_TRUE(dialog_->RadioButtonFilesAll->isChecked());
    EXPECT_FALSE(dialog_->ComboBoxZoom->isEnabled());
    dialog_->RadioButtonPrintPage->click();
    EXPECT_TRUE(dialog_->RadioButtonFilesSelection->isChecked());
    EXPECT_TRUE(dialog_->ComboBoxZoom->isEnabled());
    dialog_->RadioButtonPrintStat->click();
    EXPECT_TRUE(dialog_->RadioButtonFilesAll->isChecked());
    dialog_->RadioButtonGray->click();
    dialog_->ButtonPrint->click();
    EXPECT_EQ(dialog_->Choices().kind, ReportKind::Family);
    EXPECT_TRUE(dialog_->Choices().printAll);
    EXPECT_EQ(dialog_->Choices().colorMode, 2);
}

// The group of the protocol choice is the selection in every language, not the open dialog's
// browse page that shares its German name.
TEST_F(PrintFormsTest, TheProtocolChoiceIsASelectionInEveryLanguage) {
    // Loads the program's language dictionary and installs it, so titles follow SetUiLanguage. The
    // test ends by going back to German and clearing the dictionary, because later tests compare
    // German texts.
    ASSERT_TRUE(AppDictionary().LoadFile(SCOPRA_PROGRAM_DIR "/Scopra.mld"));
    InstallDictionary();
    auto* group = dialog_->findChild<QGroupBox*>(QStringLiteral("GroupBox4"));
    ASSERT_NE(group, nullptr);
    // One title per language index, in the order of the language numbers, starting with German at
    // 0.
    const char* expected[kLanguageCount] = {"Auswahl",   "Selection", "Sélection", "Selección",
                                            "Selezione", "Seleção",   "Výběr"};
    for (int language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        EXPECT_EQ(group->title(), QString::fromUtf8(expected[language])) << language;
    }
    SetUiLanguage(kGerman);
    AppDictionary().Clear();
}

// A5 (index 2 of Office's papers) is refused with an error and the dialog is not accepted. Letter
// is accepted, and its frame offsets are the Letter margins in mm: 38 px × 25.4 / 96 = 10.054 mm
// at the top, and 76 px = 20.108 mm on the left.
TEST_F(PrintFormsTest, PaperRuleOnPrint) {
    dialog_->ComboBoxPaper->setCurrentIndex(2);  // A5
    dialog_->ButtonPrint->click();
    EXPECT_EQ(errors_, QStringList{QStringLiteral("Das Papierformat ist zu klein.")});
    EXPECT_NE(dialog_->result(), QDialog::Accepted);
    dialog_->ComboBoxPaper->setCurrentIndex(1);  // Letter
    dialog_->ButtonPrint->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_NEAR(dialog_->Choices().frameTopMm, 10.054, 0.001);
    EXPECT_NEAR(dialog_->Choices().frameLeftMm, 20.108, 0.001);
}

// "Save setup" stores the printer, bin, colour mode, copies and sort flag, and a freshly built
// dialog shows them again. Sorting comes back enabled because 4 copies allow it, yet unchecked as
// saved.
TEST_F(PrintFormsTest, SavedSettingsComeBackInANewDialog) {
    dialog_->ListViewPrinters->setCurrentRow(1);  // Lab
    dialog_->ComboBoxBin->setCurrentText(QStringLiteral("Tray 2"));
    dialog_->RadioButtonBlack->click();
    dialog_->EditCopies->setText(QStringLiteral("4"));
    dialog_->CheckBoxSort->setChecked(false);
    dialog_->ButtonSaveSetup->click();

    // Each dialog takes its own catalogue, so the restored state comes only from the saved
    // settings.
    TPrinterDialogForm again(nullptr, std::make_unique<FakeCatalog>());
    EXPECT_EQ(again.ListViewPrinters->currentItem()->text(), QStringLiteral("Lab"));
    EXPECT_TRUE(again.ComboBoxPaper->currentText().startsWith(QStringLiteral("Letter")));
    EXPECT_EQ(again.ComboBoxBin->currentText(), QStringLiteral("Tray 2"));
    EXPECT_TRUE(again.RadioButtonBlack->isChecked());
    EXPECT_EQ(again.EditCopies->text(), QStringLiteral("4"));
    EXPECT_TRUE(again.CheckBoxSort->isEnabled());
    EXPECT_FALSE(again.CheckBoxSort->isChecked());
}

// Three protocols are written whose time values differ by one.
TEST_F(PrintFormsTest, CancelledJobPrintsNothingAndConfirmedPdfJobWritesTheCoveredRows) {
    QTemporaryDir dir;
    std::vector<QString> paths;
    QStringList list;
    for (int i = 0; i < 3; ++i) {
        list << QString::fromStdString(test::WriteFixtureProtocol(
            dir.path(), QStringLiteral("p%1.txt").arg(i), "Welle_42", 1388534400 + i, 0));
    }
    TPrintForm form;
    form.SetPrinterDialog(dialog_.get());
    // PrintProtocols shows the dialog and runs an event loop until it closes, so this zero-delay
    // timer fires inside that loop and presses Cancel. That is why the state can be checked right
    // after the call returns.
    QTimer::singleShot(0, dialog_.get(), [this] { dialog_->ButtonCancel->click(); });
    // Rows 0 and 2 are selected, which is why the confirmed job later prints two pages.
    form.PrintProtocols(list, {true, false, true});
    EXPECT_FALSE(form.Printing());
    EXPECT_TRUE(form.PageFiles().empty());
    EXPECT_EQ(form.LastPagesPrinted(), 0);

    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    // Supplies the file name without a file dialog.
    form.AskPdfFileName = [&pdf](const QString&) { return pdf; };
    QTimer::singleShot(0, dialog_.get(), [this] {
        dialog_->ListViewPrinters->setCurrentRow(2);  // PDF
        dialog_->ButtonPrint->click();
    });
    // The confirmed job goes on after the call returns, so the test waits up to ten seconds for
    // Printing() to turn false.
    form.PrintProtocols(list, {true, false, true});
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Printing(); }, 10000));
    EXPECT_EQ(form.LastPagesPrinted(), 2);  // the two selected rows
    EXPECT_EQ(test::PdfPageCount(pdf), 2);
    EXPECT_TRUE(test::PdfChecksClean(QFile::encodeName(pdf).toStdString()));
    EXPECT_TRUE(form.PageFiles().empty());  // emptied after printing
    EXPECT_FALSE(form.isVisible());
}

// The preview opens wholly on the screen, however small the screen is.
TEST_F(PrintFormsTest, ThePreviewOpensWhollyOnTheScreen) {
    QTemporaryDir dir;
    const QStringList list = {QString::fromStdString(test::WriteFixtureProtocol(
        dir.path(), QStringLiteral("p.txt"), "Welle_42", 1388534400, 0))};
    TPrintForm form;
    form.SetPrinterDialog(dialog_.get());
    QRect shown;
    QRect area;
    // Counts only timer ticks while the preview is visible, because ++ticks is evaluated only
    // after the two checks before it pass.
    int ticks = 0;
    QTimer::singleShot(0, dialog_.get(), [this] {
        dialog_->ListViewPrinters->setCurrentRow(2);  // PDF
        dialog_->CheckBoxPreview->setChecked(true);
        dialog_->ButtonPrint->click();
    });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // Once the preview has settled on the screen.
        if (preview != nullptr && preview->isVisible() && ++ticks > 40) {
            shown = preview->frameGeometry();
            area = preview->screen()->availableGeometry();
            preview->reject();
        }
    });
    watcher.start(10);
    form.PrintProtocols(list, {true});
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Printing(); }, 10000));
    ASSERT_TRUE(shown.isValid());
    EXPECT_TRUE(area.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    // On the 768-pixel screen, three quarters of the available height is 576 pixels when all of it
    // is available.
    EXPECT_GE(shown.height(), area.height() * 3 / 4);  // as large as the screen allows
}

// "Archivformat PDF/A" is offered with the PDF entry only, and a PDF/A job writes an archive
// file that names the user and the protocols' component.
TEST_F(PrintFormsTest, ArchiveFormatOnlyForPdfAndWritesPdfA) {
    EXPECT_FALSE(dialog_->CheckBoxPdfA->isEnabled());  // Office
    dialog_->ListViewPrinters->setCurrentRow(2);       // PDF
    ASSERT_TRUE(dialog_->CheckBoxPdfA->isEnabled());
    dialog_->CheckBoxPdfA->setChecked(true);
    dialog_->ButtonPrint->click();
    EXPECT_TRUE(dialog_->Choices().pdfa);
    dialog_->ListViewPrinters->setCurrentRow(0);  // a printer prints no PDF/A
    EXPECT_FALSE(dialog_->CheckBoxPdfA->isEnabled());
    dialog_->ButtonPrint->click();
    EXPECT_FALSE(dialog_->Choices().pdfa);

    QTemporaryDir dir;
    const QStringList list{QString::fromStdString(
        test::WriteFixtureProtocol(dir.path(), QStringLiteral("p.txt"), "Welle_42", 1, 0))};
    TPrintForm form;
    form.SetPrinterDialog(dialog_.get());
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    form.AskPdfFileName = [&pdf](const QString&) { return pdf; };
    QTimer::singleShot(0, dialog_.get(), [this] {
        dialog_->ListViewPrinters->setCurrentRow(2);
        dialog_->CheckBoxPdfA->setChecked(true);
        dialog_->ButtonPrint->click();
    });
    form.PrintProtocols(list, {true});
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Printing(); }, 20000));
    // pdfinfo -meta prints the file's XMP metadata, which should declare PDF/A part 2 and keywords
    // that begin with the component.
    const QString meta = test::RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    EXPECT_TRUE(meta.contains(QStringLiteral("<pdfaid:part>2</pdfaid:part>")))
        << meta.toStdString();
    EXPECT_TRUE(meta.contains(QStringLiteral("<pdf:Keywords>Welle_42")));
}

// A PDF job is drawn behind the form, which shows how far it has come and stays modal; a
// second job does not start meanwhile, and "Abbrechen" stops it with nothing written.
TEST_F(PrintFormsTest, PdfJobRunsBehindTheFormUntilAbbrechen) {
    QTemporaryDir dir;
    const QString protocol = QString::fromStdString(
        test::WriteFixtureProtocol(dir.path(), QStringLiteral("p.txt"), "Welle_42", 1388534400, 0));
    constexpr int kPages = 400;
    const QStringList list(kPages, protocol);
    const QList<bool> all(kPages, true);
    TPrintForm form;
    form.SetPrinterDialog(dialog_.get());
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    int asked = 0;
    // Counts how often a file name is asked for, so a second job would show up as a second
    // request.
    form.AskPdfFileName = [&](const QString&) {
        ++asked;
        return pdf;
    };
    QStringList errors;
    form.ShowErrorMessage = [&errors](const QString& text) { errors << text; };
    QTimer::singleShot(0, dialog_.get(), [this] {
        dialog_->ListViewPrinters->setCurrentRow(2);  // PDF
        dialog_->ButtonPrint->click();
    });
    form.PrintProtocols(list, all);
    EXPECT_TRUE(form.Printing());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &form);

    // The bar moves while the pages are drawn.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.ProgressBar->value() > 0; }, 10000));
    EXPECT_EQ(form.ProgressBar->maximum(), kPages);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Seite ")));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" von 400")));

    // The viewer's "Drucken ..." meanwhile starts nothing: no print dialog, no second file.
    form.PrintProtocols(list, all);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(asked, 1);

    // A real mouse event on the form's cancel button. Afterwards, fewer than 400 pages are
    // counted, no file exists and no error was reported.
    QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Printing(); }, 10000));
    EXPECT_FALSE(form.isVisible());
    EXPECT_LT(form.LastPagesPrinted(), kPages);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace scopra
