// The windows of the program, in the order they are created. Each window's constructor may
// use the windows above it. A new window is one more Add line in its place.
#include "app/main_form.h"
#include "app/setup_form.h"
#include "app/window_set.h"
#include "display/browser_form.h"
#include "export/export_form.h"
#include "export/viewer_export.h"
#include "printing/print_form.h"
#include "printing/printer_dialog_form.h"
#include "selection/abort_form.h"
#include "selection/file_dialog_form.h"
#include "selection/folder_select_form.h"

namespace scopra {

void WindowSet::CreateAll() {
    Add<TMainForm>();           // 1 "Scopra"
    Add<TSetupForm>();          // 2 "Voreinstellungen" (loads the settings)
    Add<TBrowserForm>();        // 3 "Messprotokolle"
    Add<TPrintForm>();          // 4 holds the reports
    Add<TExportForm>();         // 5 "Messprotokolle exportieren"
    Add<TPrinterDialogForm>();  // 6 "Messprotokolle drucken"
    Add<TFolderSelectForm>();   // 7 "Ordner auswählen"
    Add<TFileDialogForm>();     // 8 "Protokolle öffnen"
    Add<TAbortForm>();          // 9 "Messprotokolle durchsuchen"

    // Connections between the windows.
    // "Öffnen ..." shows the open dialog without blocking; its "Öffnen" hands the chosen
    // paths to the viewer, which runs modally above it.
    TFileDialogForm* fileDialog = Find<TFileDialogForm>();
    fileDialog->SetAbortForm(Find<TAbortForm>());
    fileDialog->SetFolderChooser(
        [select = Find<TFolderSelectForm>()](const QString& prompt, QString* folder) {
            return select->SelectFolder(prompt, folder);
        });
    fileDialog->SetShowProtocols([browser = Find<TBrowserForm>()](const QStringList& paths) {
        browser->ShowProtocols(paths);
    });
    // "Drucken ..." runs the print job: the print dialog, then the reports.
    TPrintForm* printForm = Find<TPrintForm>();
    printForm->SetPrinterDialog(Find<TPrinterDialogForm>());
    Find<TBrowserForm>()->SetPrintJob(
        [printForm](const QStringList& paths, const QList<bool>& selected) {
            printForm->PrintProtocols(paths, selected);
        });
    Find<TMainForm>()->SetOpenDialogHandler([fileDialog] { fileDialog->ShowDialog(); });
    QObject::connect(Find<TMainForm>(), &TMainForm::openProtocolsRequested, Find<TBrowserForm>(),
                     &TBrowserForm::ShowProtocols);
    // "Exportieren ..." runs the export dialog over the viewer's list.
    Find<TExportForm>()->SetFolderSelectForm(Find<TFolderSelectForm>());
    ConnectViewerExport(Find<TBrowserForm>(), Find<TExportForm>());
}

}  // namespace scopra
