/*
 * Implements the chart canvas on a QPainter, turning drawing calls in chart pixels into painter
 * calls. Each draw takes one of two paths. When the placement reports Plain(), integer coordinates
 * are shifted by the rounded origin. Otherwise they are mapped through the placement to fractional
 * positions. The constructor saves the painter's state and sets antialiasing off, no brush and
 * source-over composition, and the destructor restores it, so a canvas lives inside one painter
 * session. CanvasTexts keeps prepared static texts per font and text across repaints and uses them
 * only where the painter maps onto whole device pixels.
 */
#include "chart/painter_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace scopra {

QColor ToQColor(ChartColor color) {
    // Only red, green and blue carry over, and QColor's alpha stays opaque.
    return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

ChartColor FromQColor(const QColor& color) {
    return MakeColor(color.red(), color.green(), color.blue());
}

bool DrawsWholePixels(const QPainter& painter) {
    // Whole pixels means the device transform is at most a translation, by integer offsets; any
    // scale, rotation or fractional shift fails the test.
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

void CanvasTexts::Draw(QPainter& painter, int x, int y, const QString& text) {
    // Under scaling, a text prepared for the identity transform would not land where drawText puts
    // it, so plain drawText is used, with the baseline at the font's integer ascent.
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
        // The identity transform matches the device only because this point is reached just when
        // the device transform is a whole-pixel translation.
        prepared.prepare(QTransform(), font);
        it = entry->texts.insert(text, prepared);
        ++count_;
    }
    painter.drawStaticText(QPointF(x, y + entry->shift), *it);
}

PainterCanvas::PainterCanvas(QPainter& painter, CanvasTexts& texts, const QFont& font,
                             const ChartPlacement& place, double lineWidth)
    : painter_(painter),
      texts_(texts),
      font_(font),
      place_(place),
      plain_(place.Plain()),
      lineWidth_(lineWidth) {
    // The state is saved here and restored in the destructor, so the pen, font, clip and hints the
    // canvas sets do not leak to the caller.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

PainterCanvas::~PainterCanvas() {
    painter_.restore();
}

void PainterCanvas::SetClipRect(const PixelRect& rect) {
    // A QRect built from two corner points includes its right and bottom pixel, matching the
    // canvas's inclusive rectangle.
    if (plain_) {
        const QPoint o = place_.origin.toPoint();
        painter_.setClipRect(
            QRect(QPoint(rect.left, rect.top) + o, QPoint(rect.right, rect.bottom) + o));
    } else {
        // In the mapped case one is added to right and bottom, so the clip covers the last pixel's
        // full area after scaling.
        painter_.setClipRect(
            QRectF(Map(rect.left, rect.top), Map(rect.right + 1, rect.bottom + 1)));
    }
}

void PainterCanvas::SetPen(ChartColor color, int width) {
    penColor_ = color;
    QPen pen(ToQColor(color));
    // With a line width set, the pen is width × lineWidth_ × unit, with widths below 1 taken as 1:
    // width 2, lineWidth 0.5 and unit 3 give a pen 3 units wide.
    if (lineWidth_ > 0.0) {
        pen.setWidthF(std::max(1, width) * lineWidth_ * place_.unit);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidth(width <= 1 ? 0 : width);  // width 1 is a cosmetic one-pixel line
    }
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
}

void PainterCanvas::SetFont(std::string_view family, int pointSize, bool bold, ChartColor color) {
    QFont font = font_;
    // "Small Fonts" is a bitmap face of another platform; the canvas's face stands in.
    if (family != "Small Fonts") {
        // The length is passed explicitly because a string_view need not end in a null character.
        font.setFamily(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    }
    // The chart is laid out in pixels: points are taken at 96 pixels per inch.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(pointSize * 96.0 / 72.0 * place_.unit))));
    font.setBold(bold);
    painter_.setFont(font);
    // The text colour is kept apart from the pen's; TextOut swaps it in only while drawing.
    fontColor_ = color;
}

void PainterCanvas::MoveTo(int x, int y) {
    // MoveTo only records the point. LineTo draws from it and then moves it to its end, so
    // successive LineTo calls form a polyline.
    position_ = QPoint(x, y);
}

void PainterCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    if (plain_) {
        const QPoint o = place_.origin.toPoint();
        painter_.drawLine(position_ + o, to + o);
    } else {
        painter_.drawLine(Map(position_.x(), position_.y()), Map(x, y));
    }
    position_ = to;
}

void PainterCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (plain_) {
        const QPoint o = place_.origin.toPoint();
        // Width and height are taken one less than right − left and bottom − top; the mapped path
        // likewise ends at right − 1 and bottom − 1.
        painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1).translated(o));
    } else {
        painter_.drawEllipse(QRectF(Map(left, top), Map(right - 1, bottom - 1)));
    }
}

void PainterCanvas::TextOut(int x, int y, std::string_view utf8) {
    // The painter's pen is kept and put back after the text, because the text takes the font
    // colour through the pen and later lines must keep theirs.
    const QPen pen = painter_.pen();
    painter_.setPen(ToQColor(fontColor_));
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (plain_) {
        const QPoint o = place_.origin.toPoint();
        // Whole-pixel placements use the shared cache, and CanvasTexts still falls back to
        // drawText when the painter itself scales.
        texts_.Draw(painter_, x + o.x(), y + o.y(), text);
    } else {
        // The metrics are taken for the painter's device, so the ascent matches the resolution the
        // text is laid out at; the canvas's y is the text's top, so the baseline lies one ascent
        // lower.
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        painter_.drawText(Map(x, y) + QPointF(0, metrics.ascent()), text);
    }
    painter_.setPen(pen);
}

void PainterCanvas::Arrow(PixelPoint from, PixelPoint to, int headWidth, int headLength) {
    const QPointF a = Map(from.x, from.y);
    const QPointF b = Map(to.x, to.y);
    // The shaft is drawn on integer points when the placement is plain, but a and b are mapped
    // either way, because the head's geometry is fractional.
    if (plain_) {
        const QPoint o = place_.origin.toPoint();
        painter_.drawLine(QPoint(from.x, from.y) + o, QPoint(to.x, to.y) + o);
    } else {
        painter_.drawLine(a, b);
    }
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    // A zero-length arrow has no direction, so only the shaft is drawn.
    if (length <= 0.0) {
        return;
    }
    const QPointF u = (b - a) / length;
    // The head's base lies headLength back from the tip along u. From (0,0) to (10,0) with length
    // 4 and width 4 at unit 1, the triangle is (10,0), (6,2), (6,−2).
    const QPointF base = b - u * (headLength * place_.unit);
    const QPointF side = QPointF(-u.y(), u.x()) * (headWidth * place_.unit / 2.0);
    // Antialiasing and the filling brush are set for the head only; restore returns to the
    // canvas's settings.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setBrush(ToQColor(penColor_));
    painter_.drawPolygon(QPolygonF({b, base + side, base - side}));
    painter_.restore();
}

}  // namespace scopra
