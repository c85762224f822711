// Text whose glyphs follow from its characters one by one, left to right: what a font's
// character map and advances lay out alone. Anything else (right-to-left scripts, scripts
// shaped by context, combining marks, characters outside the basic plane, direction and
// joining controls) needs a text layout, which finds the glyphs, their order and their
// fallback fonts.
#pragma once

#include <QStringView>

namespace scopra::pdf {

bool IsPlainText(QStringView text);

}  // namespace scopra::pdf
