/*
 * Maps the chart tools' cursor kinds to Qt cursors. The zoom tool gets a magnifying glass painted
 * at run time; the other tools get standard Qt shapes.
 */
#include "display/chart_cursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace scopra {

namespace {

// A magnifying glass, drawn as vectors so it stays crisp at any scale.
QCursor MagnifierCursor() {
    // Without a QGuiApplication there is no screen to ask, so the glass is drawn at scale 1.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int size = 24;
    // At ratio 2 the 24-pixel glass becomes a 48×48 pixmap, and its device pixel ratio maps it
    // back to 24 logical pixels.
    QPixmap pixmap(static_cast<int>(size * ratio), static_cast<int>(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF lens(2.5, 2.5, 12, 12);
    // A wide white outline goes under the black strokes so the glass shows on dark backgrounds
    // too.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(lens);
    p.drawLine(QPointF(13, 13), QPointF(21, 21));
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(lens);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 13.5), QPointF(20.5, 20.5));
    p.end();
    // The hot spot (8, 8) lies by the lens centre at (8.5, 8.5).
    return QCursor(pixmap, 8, 8);
}

}  // namespace

QCursor ChartCursorShape(ChartCursor cursor) {
    switch (cursor) {
        case ChartCursor::Zoom: {
            static const QCursor magnifier = MagnifierCursor();
            return magnifier;
        }
        case ChartCursor::Measure:
            return QCursor(Qt::CrossCursor);
        case ChartCursor::Pan:
            return QCursor(Qt::ClosedHandCursor);
        case ChartCursor::Arrow:
            break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace scopra
