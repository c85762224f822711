/*
 * Carries out the chart's drawing calls on a QPainter. The constructor saves the painter's state
 * and sets plain, unantialiased drawing without a brush, and the destructor restores that state,
 * so a PainterCanvas must not outlive the painting it wraps. Pen and font colors are kept apart:
 * text is drawn in the font color by swapping the pen for the length of the call. Text goes
 * through CanvasTexts, which caches prepared QStaticText per font and text whenever the device
 * transform only moves by whole pixels.
 */
#include "display/painter_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <cmath>

namespace scopra {

QColor ToQColor(ChartColor color) {
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

ChartColor FromQColor(const QColor& color) {
    return MakeColor(color.red(), color.green(), color.blue());
}

bool DrawsWholePixels(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    // True only for an identity or a translation by whole pixels; a scaled or fractionally shifted
    // device would place prepared glyphs differently, so the cache is bypassed there.
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

void CanvasTexts::Draw(QPainter& painter, int x, int y, const QString& text) {
    if (!DrawsWholePixels(painter)) {
        painter.drawText(QPoint(x, y + QFontMetrics(painter.font()).ascent()), text);
        return;
    }
    // Texts made from changing values would gather without end.
    if (count_ > 2000) {
        fonts_.clear();
        count_ = 0;
    }
    const QFont& font = painter.font();
    auto entry = fonts_.find(font);
    if (entry == fonts_.end()) {
        FontTexts texts;
        // A prepared text has its baseline at the exact ascent, drawText at the rounded one.
        texts.shift = QFontMetrics(font).ascent() - QFontMetricsF(font).ascent();
        entry = fonts_.insert(font, texts);
    }
    auto it = entry->texts.find(text);
    if (it == entry->texts.end()) {
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font);
        it = entry->texts.insert(text, prepared);
        ++count_;
    }
    painter.drawStaticText(QPointF(x, y + entry->shift), *it);
}

PainterCanvas::PainterCanvas(QPainter& painter, CanvasTexts& texts)
    : painter_(painter), texts_(texts) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

PainterCanvas::~PainterCanvas() {
    painter_.restore();
}

void PainterCanvas::SetClipRect(const PixelRect& rect) {
    painter_.setClipRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)));
}

void PainterCanvas::SetPen(ChartColor color, int width) {
    penColor_ = color;
    QPen pen(ToQColor(color));
    pen.setWidth(width <= 1 ? 0 : width);  // width 1 is a cosmetic one-pixel line
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
}

void PainterCanvas::SetFont(std::string_view family, int pointSize, bool bold, ChartColor color) {
    QFont font = painter_.font();
    // "Small Fonts" is a bitmap face of another platform; any small sans face stands in.
    if (family != "Small Fonts") {
        font.setFamily(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    }
    // The chart is laid out in pixels: points are taken at 96 pixels per inch.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize * 96.0 / 72.0))));
    font.setBold(bold);
    painter_.setFont(font);
    fontColor_ = color;
}

void PainterCanvas::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void PainterCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    painter_.drawLine(position_, to);
    position_ = to;
}

void PainterCanvas::Ellipse(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive: for 0,0,10,10 the rectangle is 9 by 9, and a one-pixel pen
    // draws its outline over pixels 0 to 9.
    painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void PainterCanvas::TextOut(int x, int y, std::string_view utf8) {
    // The pen is saved and put back so the text takes the font color while later lines keep the
    // color set by SetPen.
    const QPen pen = painter_.pen();
    painter_.setPen(ToQColor(fontColor_));
    texts_.Draw(painter_, x, y,
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    painter_.setPen(pen);
}

void PainterCanvas::Arrow(PixelPoint from, PixelPoint to, int headWidth, int headLength) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    // A zero-length arrow has no direction, so only the line is drawn and the head is skipped,
    // which avoids dividing by zero.
    if (length <= 0.0) {
        return;
    }
    const double ux = dx / length, uy = dy / length;
    const QPointF tip(to.x, to.y);
    // The base lies headLength back along the unit direction, and side is the perpendicular half
    // width. Example: from (0,0) to (10,0) with length 4 and width 6, the head is (10,0), (6,3),
    // (6,-3).
    const QPointF base = tip - QPointF(ux, uy) * headLength;
    const QPointF side = QPointF(-uy, ux) * (headWidth / 2.0);
    // save and restore limit antialiasing and the filled brush to the head, so later calls keep
    // the canvas's unantialiased, brushless state.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setBrush(ToQColor(penColor_));
    painter_.drawPolygon(QPolygonF({tip, base + side, base - side}));
    painter_.restore();
}

}  // namespace scopra
