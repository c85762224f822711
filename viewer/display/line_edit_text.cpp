#include "display/line_edit_text.h"

#include <QLineEdit>

namespace scopra {

void SetLineText(QLineEdit* edit, const QString& text, int cursor) {
    // An editable field may hold changes and an undo history that setText discards.
    if (!edit->isReadOnly() || edit->text() != text) {
        edit->setText(text);
    } else if (edit->hasSelectedText()) {
        edit->deselect();
    }
    edit->setCursorPosition(cursor < 0 ? static_cast<int>(text.size()) : cursor);
}

}  // namespace scopra
