/*
 * Builds the dialog that shows the composed event list in a read-only, fixed-width text area above
 * a centred close button. The text is replaced as a whole with SetListText and read back with
 * ListText.
 */
#include "event-viewer/event_list_form.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scopra::events {

TEventListForm::TEventListForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TEXT"));
    setWindowTitle(QStringLiteral("Q-DAS (qs-STAT) Ereignis-Liste"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    TEXT = new QPlainTextEdit(this);
    TEXT->setObjectName(QStringLiteral("TEXT"));
    TEXT->setReadOnly(true);
    // The records' lines are long and laid out in columns: no wrapping.
    TEXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    TEXT->setFont(font);
    // Stretch factor 1 gives the text area all extra height when the dialog is resized, while the
    // button row keeps its size.
    layout->addWidget(TEXT, 1);
    CLOSE = new QPushButton(QStringLiteral("Beenden"), this);
    CLOSE->setObjectName(QStringLiteral("CLOSE"));
    CLOSE->setMinimumSize(111, 29);
    auto* buttons = new QHBoxLayout();
    // Stretches on both sides keep the close button centred at any width.
    buttons->addStretch(1);
    buttons->addWidget(CLOSE);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(CLOSE, &QPushButton::clicked, this, &QDialog::close);
    resize(620, 378);
}

void TEventListForm::SetListText(const QString& text) {
    // The whole previous text is dropped, so the dialog only ever shows the list of the latest
    // load.
    TEXT->clear();
    TEXT->setPlainText(text);
}

QString TEventListForm::ListText() const {
    return TEXT->toPlainText();
}

}  // namespace scopra::events
