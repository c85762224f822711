// The viewer's "Statistik ...": hands the rows to the statistics window connected to
// statisticsRequested, and shows a protocol the statistics point at.
#include <QItemSelectionModel>
#include <QTreeView>

#include "display/browser_form.h"

namespace scopra {

void TBrowserForm::ActionStatisticsTrigger() {
    QStringList listed;
    QStringList marked;
    for (int r = 0; r < RowCount(); ++r) {
        listed.append(RowPath(r));
        if (IsRowSelected(r))
            marked.append(RowPath(r));
    }
    emit statisticsRequested(marked.size() > 1 ? marked : listed);
}

void TBrowserForm::ShowListedProtocol(const QString& path) {
    for (int r = 0; r < RowCount(); ++r) {
        if (RowPath(r) == path) {
            ListView->selectionModel()->setCurrentIndex(
                ListView->model()->index(r, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            raise();
            activateWindow();
            return;
        }
    }
    ShowProtocolsFromOutside({path});
}

}  // namespace scopra
