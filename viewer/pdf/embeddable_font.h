// Fonts a PDF can carry: TrueType outlines whose licence lets a subset be embedded. Text in
// any other font is drawn as outlines, so where Qt's fallback took such a font for characters
// the asked-for font lacks, an installed font that can be embedded stands in for it.
#pragma once

#include <QRawFont>
#include <QString>
#include <QStringView>

namespace scopra::pdf {

bool CanEmbed(const QRawFont& font);

// The family of an installed font that can be embedded and has every character of `text`
// (blanks aside); empty when there is none. Families are looked at among those of the
// text's writing systems (all of them for symbols). Thread-safe; what it learns of each
// family is kept for the process.
QString EmbeddableFamilyFor(QStringView text);

}  // namespace scopra::pdf
