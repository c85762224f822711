#include "frame/message_box.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace scopra {

int TitleFittingWidth(const QWidget* box, const QString& title) {
    QFont font = box->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window icon and the three buttons of a title bar, each about a line and a half
    // wide, with the bar's margins.
    const int bar = 6 * metrics.height() + 16;
    return metrics.horizontalAdvance(title) + bar;
}

void FitTitle(QMessageBox* box) {
    // The box sizes itself from its layout when shown: a spacer across the bottom row is the
    // width the layout asks for at least.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid == nullptr) {
        return;
    }
    const int width = TitleFittingWidth(box, box->windowTitle());
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(width - margins, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    FitTitle(&box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace scopra
