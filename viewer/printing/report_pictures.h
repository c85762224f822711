// The small pictures of the reports and of the print dialog, drawn as vector graphics into
// any rectangle: the box icons, the four curve-point pictures of the page head, the
// template's own logo, the three report kinds and the printer.
#pragma once

#include <QRectF>

class QPainter;

namespace scopra {

// Box icons 0 to 9 (BoxIcon in page_content.h); 0 draws nothing.
void DrawBoxIcon(QPainter& painter, const QRectF& box, int icon);
// The head's curve-point pictures: 0 last point, 1 rightmost, 2 lowest, 3 highest.
void DrawCurvePointPicture(QPainter& painter, const QRectF& box, int which);
// The logo printed when the preferences hold none.
void DrawDefaultLogo(QPainter& painter, const QRectF& box);
// The report kinds of the print dialog: 1 page, 2 list, 3 family.
void DrawReportKindPicture(QPainter& painter, const QRectF& box, int kind);
void DrawPrinterPicture(QPainter& painter, const QRectF& box, bool pdf);

}  // namespace scopra
