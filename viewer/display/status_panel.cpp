/*
 * A wrapping status-bar label whose size hint follows the height its text needs at the current
 * width. SetText and width changes recompute that height, and updateGeometry runs only when it
 * differs, so the status bar lays out again.
 */
#include "display/status_panel.h"

#include <QResizeEvent>
#include <algorithm>

namespace scopra {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
}

void StatusPanel::SetText(const QString& text) {
    setText(text);
    FitHeight();
}

QSize StatusPanel::sizeHint() const {
    return {QLabel::sizeHint().width(), std::max(neededHeight_, fontMetrics().height())};
}

QSize StatusPanel::minimumSizeHint() const {
    return {QLabel::minimumSizeHint().width(), fontMetrics().height()};
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Only a width change can alter the wrapped height, so resizes that change the height alone
    // are skipped.
    if (event->size().width() != event->oldSize().width()) {
        FitHeight();
    }
}

void StatusPanel::FitHeight() {
    const int needed = heightForWidth(width());
    if (needed != neededHeight_) {
        neededHeight_ = needed;
        updateGeometry();  // the status bar takes its height from its panels' hints
    }
}

}  // namespace scopra
