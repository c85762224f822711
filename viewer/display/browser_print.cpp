// The viewer's "Drucken ..." and "Exportieren ...": hand the listed rows to the print job or
// the export run the window order connected, whose dialog chooses which rows are covered.
#include <QMetaMethod>
#include <QPushButton>

#include "display/browser_form.h"

namespace scopra {

void TBrowserForm::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&TBrowserForm::printRequested)) {
        ButtonPrint->setEnabled(true);
    }
    QDialog::connectNotify(signal);
}

void TBrowserForm::ListedRows(QStringList* paths, QList<bool>* selected) const {
    for (int r = 0; r < RowCount(); ++r) {
        paths->append(RowPath(r));
        selected->append(IsRowSelected(r));
    }
}

void TBrowserForm::ButtonPrintClick() {
    QStringList paths;
    QList<bool> selected;
    ListedRows(&paths, &selected);
    emit printRequested(paths, selected);
}

void TBrowserForm::ButtonExportClick() {
    QStringList paths;
    QList<bool> selected;
    ListedRows(&paths, &selected);
    emit exportRequested(paths, selected);
}

}  // namespace scopra
