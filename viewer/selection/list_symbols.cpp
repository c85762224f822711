/*
 * Draws the small icons of the lists and hands them out: the style's folder icon, two protocol
 * sheets marked with a green tick or a red cross, and up and down triangles. ListSymbolIcon builds
 * them all once, on its first call, and returns references to them.
 */
#include "selection/list_symbols.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <array>

namespace scopra {
namespace {

// The edge length of every icon, in pixels.
constexpr int kSize = 16;

// A sheet of paper with a coloured verdict mark in its lower right corner.
QIcon ProtocolIcon(const QColor& mark, bool tick) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    QPainterPath sheet;
    // The coordinates end in .5 so the 1-pixel outline falls on pixel centres. The corner from
    // (9.5, 0.5) to (12.5, 3.5) is the folded edge.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(9.5, 0.5);
    sheet.lineTo(12.5, 3.5);
    sheet.lineTo(12.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    painter.drawPath(sheet);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    // Draws three grey text lines, at y 4, 6 and 8.
    for (int y = 4; y <= 8; y += 2)
        painter.drawLine(QPointF(4.5, y + 0.5), QPointF(10.5, y + 0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    // An 8-by-8 disc that fills the lower right quarter.
    painter.drawEllipse(QRectF(8, 8, 8, 8));
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (tick) {
        painter.drawPolyline(QPolygonF({QPointF(10, 12), QPointF(11.6, 13.6), QPointF(14, 10.4)}));
    } else {
        painter.drawLine(QPointF(10.3, 10.3), QPointF(13.7, 13.7));
        painter.drawLine(QPointF(13.7, 10.3), QPointF(10.3, 13.7));
    }
    return QIcon(pixmap);
}

QIcon TriangleIcon(bool up) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 96, 96));
    // The up triangle points at (8, 5), the down one at (8, 11).
    if (up)
        painter.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(12, 11), QPointF(8, 5)}));
    else
        painter.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(12, 5), QPointF(8, 11)}));
    return QIcon(pixmap);
}

}  // namespace

const QIcon& ListSymbolIcon(ListSymbol symbol) {
    // These are built on the first call, which needs a QApplication for its style. The symbol
    // indexes the array directly, so the entries must stay in the order of the ListSymbol values.
    static const std::array<QIcon, 5> icons = {
        QApplication::style()->standardIcon(QStyle::SP_DirIcon),
        ProtocolIcon(QColor(0, 140, 60), true),
        ProtocolIcon(QColor(205, 30, 30), false),
        TriangleIcon(true),
        TriangleIcon(false),
    };
    return icons[static_cast<size_t>(symbol)];
}

}  // namespace scopra
