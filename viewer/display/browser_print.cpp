// The viewer's "Drucken ...": hands the listed rows to the print job connected to
// printRequested, which shows the print dialog and prints the rows its choice covers.
#include <QMetaMethod>
#include <QPushButton>
#include <QTreeWidget>

#include "display/browser_form.h"

namespace scopra {

void TBrowserForm::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&TBrowserForm::printRequested)) {
        ButtonPrint->setEnabled(true);
    }
    QDialog::connectNotify(signal);
}

void TBrowserForm::ButtonPrintClick() {
    QStringList paths;
    QList<bool> selected;
    for (int r = 0; r < RowCount(); ++r) {
        paths.append(RowPath(r));
        selected.append(ListView->topLevelItem(r)->isSelected());
    }
    emit printRequested(paths, selected);
}

}  // namespace scopra
