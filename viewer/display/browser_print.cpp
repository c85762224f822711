// The viewer's "Drucken ...": hands the listed rows to the print job that the window order
// set, which shows the print dialog and prints the rows its choice covers.
#include <QPushButton>
#include <QTreeWidget>

#include "display/browser_form.h"

namespace scopra {

void TBrowserForm::SetPrintJob(PrintJob job) {
    printJob_ = std::move(job);
    ButtonPrint->setEnabled(static_cast<bool>(printJob_));
}

void TBrowserForm::ButtonPrintClick() {
    if (!printJob_) {
        return;
    }
    QStringList paths;
    QList<bool> selected;
    for (int r = 0; r < RowCount(); ++r) {
        paths.append(RowPath(r));
        selected.append(ListView->topLevelItem(r)->isSelected());
    }
    printJob_(paths, selected);
}

}  // namespace scopra
