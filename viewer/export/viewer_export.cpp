/*
 * Connects the viewer's export request to RunViewerExport over every row of its list. Each row
 * passes its path, encoded for the file system, and whether it is selected. When the run reports
 * back, the viewer reloads its protocols and shows the summary.
 */
#include "export/viewer_export.h"

#include <QFile>
#include <QPointer>
#include <vector>

#include "display/browser_form.h"
#include "export/export_form.h"
#include "export/export_runner.h"

namespace scopra {

void ConnectViewerExport(TBrowserForm* browser, TExportForm* form) {
    QObject::connect(browser, &TBrowserForm::exportRequested, form, [browser, form] {
        std::vector<ExportRow> rows;
        rows.reserve(static_cast<size_t>(browser->RowCount()));
        for (int r = 0; r < browser->RowCount(); ++r) {
            rows.push_back(
                {QFile::encodeName(browser->RowPath(r)).toStdString(), browser->IsRowSelected(r)});
        }
        // A request while a run is under way is ignored: the run covers what the user chose.
        RunViewerExport(*form, rows, browser,
                        [browser = QPointer<TBrowserForm>(browser)](const ExportRunReport& report) {
                            // The QPointer becomes null when the viewer was destroyed during the
                            // run, and the report is then dropped.
                            if (browser != nullptr) {
                                browser->RefreshProtocols();
                                ShowExportSummary(report, browser);
                            }
                        });
    });
}

}  // namespace scopra
