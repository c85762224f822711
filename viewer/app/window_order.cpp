#include "app/window_order.h"

#include <QPointer>

#include "analytics/statistics_window.h"
#include "app/main_form.h"
#include "app/setup_form.h"
#include "archive/indexed_search.h"
#include "display/browser_form.h"
#include "export/export_form.h"
#include "export/export_runner.h"
#include "frame/folder_chooser.h"
#include "frame/settings.h"
#include "printing/print_form.h"
#include "printing/printer_dialog_form.h"
#include "selection/abort_form.h"
#include "selection/file_dialog_form.h"
#include "selection/folder_select_form.h"
#include "selection/search_page.h"

namespace scopra {
namespace {

// The folder selection dialog, offered to the windows that let the user pick a folder.
class FolderSelectChooser : public FolderChooser {
  public:
    explicit FolderSelectChooser(TFolderSelectForm* form) : form_(form) {}
    bool ChooseFolder(const QString& caption, QString* folder) override {
        return form_->SelectFolder(caption, folder);
    }

  private:
    TFolderSelectForm* form_;
};

}  // namespace

void ConnectViewerExport(TBrowserForm* browser, TExportForm* form) {
    QObject::connect(browser, &TBrowserForm::exportRequested, form,
                     [browser, form](const QStringList& paths, const QList<bool>& selected) {
                         // A request while a run is under way is ignored: the run covers what the
                         // user chose.
                         RunViewerExport(*form, ExportRowsOf(paths, selected), browser,
                                         [browser = QPointer<TBrowserForm>(browser)](
                                             const ExportRunReport& report) {
                                             if (browser != nullptr) {
                                                 browser->RefreshProtocols();
                                                 ShowExportSummary(report, browser);
                                             }
                                         });
                     });
}

WindowOrder::WindowOrder() : WindowOrder(MainWindowFirst{}) {
    CreateRest();
}

WindowOrder::WindowOrder(MainWindowFirst) {
    mainForm_ = std::make_unique<TMainForm>();
}

void WindowOrder::CreateRest() {
    if (setupForm_) {
        return;
    }
    setupForm_ = std::make_unique<TSetupForm>();  // loads the settings
    browserForm_ = std::make_unique<TBrowserForm>();
    printForm_ = std::make_unique<TPrintForm>();
    exportForm_ = std::make_unique<TExportForm>();
    printerDialogForm_ = std::make_unique<TPrinterDialogForm>();
    folderSelectForm_ = std::make_unique<TFolderSelectForm>();
    fileDialogForm_ = std::make_unique<TFileDialogForm>();
    abortForm_ = std::make_unique<TAbortForm>();
    // A child of the viewer: the viewer runs modally, and only its own windows take input then.
    statisticsWindow_ = std::make_unique<StatisticsWindow>(browserForm_.get());
    Connect();
}

WindowOrder::~WindowOrder() {
    DestroyAll();
}

void WindowOrder::DestroyAll() {
    // Last created first: a window may rely on those created before it until its end.
    statisticsWindow_.reset();
    abortForm_.reset();
    fileDialogForm_.reset();
    folderSelectForm_.reset();
    printerDialogForm_.reset();
    exportForm_.reset();
    printForm_.reset();
    browserForm_.reset();
    setupForm_.reset();
    mainForm_.reset();
    folderChooser_.reset();
}

void WindowOrder::Connect() {
    // The open dialog's search answers from the data directory's archive index when one
    // exists and is fresh for the asked folders, else from the files.
    fileDialogForm_->SearchPageWidget()->SetSearchRun(
        [](const SearchCriteria& criteria, const SearchObserver& observer) {
            return SearchArchiveIndexed(criteria, observer, {});
        });
    // 1 Main window: "Öffnen ..." shows the open dialog without blocking; "Setup ..." runs
    // the preferences modally above it, and their OK applies the language again.
    QObject::connect(mainForm_.get(), &TMainForm::openDialogRequested, fileDialogForm_.get(),
                     &TFileDialogForm::ShowDialog);
    QObject::connect(mainForm_.get(), &TMainForm::setupRequested, setupForm_.get(),
                     &TSetupForm::Execute);
    QObject::connect(setupForm_.get(), &QDialog::accepted, mainForm_.get(),
                     &TMainForm::ApplyLanguage);

    // 2 Preferences: the browse buttons choose through the folder selection dialog.
    folderChooser_ = std::make_unique<FolderSelectChooser>(folderSelectForm_.get());
    setupForm_->SetFolderChooser(folderChooser_.get());

    // 3 Viewer: "Drucken ..." runs the print job of the report form: the print dialog, then
    // the reports of the rows it covers.
    QObject::connect(browserForm_.get(), &TBrowserForm::printRequested, printForm_.get(),
                     &TPrintForm::PrintProtocols);
    // "Exportieren ..." runs the export dialog over the viewer's list, which is read again
    // afterwards.
    ConnectViewerExport(browserForm_.get(), exportForm_.get());
    // 4 Report form: its print dialog.
    printForm_->SetPrinterDialog(printerDialogForm_.get());
    // 5 Export dialog: the output folder through the folder selection dialog.
    exportForm_->SetFolderChooser(folderChooser_.get());

    // 10 Statistics: "Statistik ..." in the viewer shows it over the viewer's rows; a click on
    // a value of its run chart selects that protocol in the viewer.
    QObject::connect(browserForm_.get(), &TBrowserForm::statisticsRequested,
                     statisticsWindow_.get(), &StatisticsWindow::ShowFor);
    QObject::connect(statisticsWindow_.get(), &StatisticsWindow::openProtocolRequested,
                     browserForm_.get(), &TBrowserForm::ShowListedProtocol);

    // 8 Open dialog: another data directory through the folder selection dialog, the
    // program's progress box, and "Öffnen" hands the chosen paths to the viewer, which runs
    // modally above it.
    fileDialogForm_->SetFolderChooser(folderChooser_.get());
    fileDialogForm_->SetAbortForm(abortForm_.get());
    QObject::connect(fileDialogForm_.get(), &TFileDialogForm::protocolsChosen, browserForm_.get(),
                     &TBrowserForm::ShowProtocols);
}

}  // namespace scopra
