#include "display/status_panel.h"

#include <QResizeEvent>

namespace scopra {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
}

void StatusPanel::SetText(const QString& text) {
    setText(text);
    FitHeight();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        FitHeight();
    }
}

void StatusPanel::FitHeight() {
    // The status bar takes its height from its panels' least heights.
    const int needed = heightForWidth(width());
    if (needed > 0 && needed != minimumHeight()) {
        setMinimumHeight(needed);
    }
}

}  // namespace scopra
