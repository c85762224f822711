// Putting a text into a read-only field. Stepping through protocols repeats most values
// (units, names, unchanged results); setting the same text again would still lay the field
// out and repaint it, so such a field is only brought into the state setText leaves it in.
#pragma once

#include <QString>

class QLineEdit;

namespace scopra {

// As QLineEdit::setText, with the cursor at `cursor` afterwards (-1: at the end).
void SetLineText(QLineEdit* edit, const QString& text, int cursor = -1);

}  // namespace scopra
