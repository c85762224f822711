#include "pdf/plain_text.h"

namespace scopra::pdf {

namespace {

bool IsPlainCharacter(char16_t c) {
    // Latin, Greek and Cyrillic (up to the Hebrew block) without combining marks.
    if (c < 0x0590) {
        return !QChar::isMark(c);
    }
    // Punctuation, super- and subscripts, currency, letterlike symbols, number forms,
    // arrows, mathematical operators; not the zero-width, joining and direction controls.
    if (c >= 0x2010 && c <= 0x2027) {
        return true;
    }
    if (c >= 0x2030 && c <= 0x205E) {
        return true;
    }
    return c >= 0x2070 && c <= 0x22FF && !QChar::isMark(c);
}

}  // namespace

bool IsPlainText(QStringView text) {
    for (const QChar c : text) {
        if (!IsPlainCharacter(c.unicode())) {
            return false;
        }
    }
    return true;
}

}  // namespace scopra::pdf
