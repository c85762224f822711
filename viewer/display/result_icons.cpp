/*
 * Draws the five result icons as vector paths and wraps them in a QIcon engine. PaintResultIcon
 * maps a square of any size onto a 16 x 16 design grid and then draws a face for indices 0 to 2 or
 * a triangle for 3 and 4. ResultIconEngine calls it for direct painting and also to render
 * pixmaps. It keeps each rendered pixel size and mode in the global QPixmapCache, so repeated
 * requests reuse one bitmap.
 */
#include "display/result_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

namespace scopra {

namespace {

struct FaceColors {
    QColor fill;
    QColor edge;
};

// Gives the fill and edge colour for an index. Indices 0 and 1 have their own pair; index 2 and
// any other value get the grey pair.
FaceColors FaceColorsOf(int index) {
    switch (index) {
        case 0:
            return {QColor(0x3C, 0xB8, 0x3C), QColor(0x1E, 0x6E, 0x1E)};
        case 1:
            return {QColor(0xE0, 0x3A, 0x2E), QColor(0x8C, 0x1A, 0x12)};
        default:
            return {QColor(0xB4, 0xB4, 0xB4), QColor(0x6E, 0x6E, 0x6E)};
    }
}

// A face in a 16 x 16 design grid: a filled circle, two eyes and a mouth whose curve tells
// the verdict.
void PaintFace(QPainter& p, int index) {
    const FaceColors colors = FaceColorsOf(index);
    p.setPen(QPen(colors.edge, 1.0));
    p.setBrush(colors.fill);
    p.drawEllipse(QRectF(1.0, 1.0, 14.0, 14.0));

    p.setPen(Qt::NoPen);
    // The eyes and mouth use the edge colour darkened further, so they stand out against both the
    // fill and the outline.
    p.setBrush(colors.edge.darker(160));
    p.drawEllipse(QRectF(4.6, 4.8, 2.2, 2.6));
    p.drawEllipse(QRectF(9.2, 4.8, 2.2, 2.6));

    QPen mouth(colors.edge.darker(160), 1.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(mouth);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // The mouth's control point decides its shape. For index 0 it lies below the end points (13.2
    // against 9.4), which bends the curve into a smile. For index 1 it lies above them (8.6
    // against 12.0), which gives a frown.
    switch (index) {
        case 0:  // smiling
            path.moveTo(4.5, 9.4);
            path.quadTo(8.0, 13.2, 11.5, 9.4);
            break;
        case 1:  // frowning
            path.moveTo(4.8, 12.0);
            path.quadTo(8.0, 8.6, 11.2, 12.0);
            break;
        default:  // neutral
            path.moveTo(5.0, 10.6);
            path.lineTo(11.0, 10.6);
            break;
    }
    p.drawPath(path);
}

// `up` is true for index 3 and false for index 4. Both triangles stay inside the same 16 x 16 grid
// as the faces.
void PaintTriangle(QPainter& p, bool up) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    const QPolygonF triangle = up ? QPolygonF({QPointF(8, 4), QPointF(13, 11.5), QPointF(3, 11.5)})
                                  : QPolygonF({QPointF(3, 4.5), QPointF(13, 4.5), QPointF(8, 12)});
    p.drawPolygon(triangle);
}

class ResultIconEngine : public QIconEngine {
  public:
    explicit ResultIconEngine(int index) : index_(index) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        // A disabled icon is the same drawing at 45 % opacity.
        if (mode == QIcon::Disabled) {
            painter->setOpacity(0.45);
        }
        PaintResultIcon(*painter, rect, index_);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // `size` is in device-independent pixels. For example, 16 x 16 at scale 2 renders a 32 x
        // 32 bitmap, and setDevicePixelRatio below makes it report 16 x 16 again.
        const QSize pixels = size * scale;
        // The key holds the index, the pixel size and the mode, so each combination is drawn once
        // while the cache keeps it. The state is left out because painting ignores it.
        const QString key = QStringLiteral("scopra-result-%1-%2x%3-%4")
                                .arg(index_)
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(static_cast<int>(mode));
        QPixmap cached;
        if (!QPixmapCache::find(key, &cached)) {
            cached = QPixmap(pixels);
            cached.fill(Qt::transparent);
            QPainter p(&cached);
            paint(&p, QRect(QPoint(0, 0), pixels), mode, state);
            p.end();
            QPixmapCache::insert(key, cached);
        }
        // The ratio is set after the lookup, so one cached bitmap serves every size and scale pair
        // that gives the same pixel size.
        cached.setDevicePixelRatio(scale);
        return cached;
    }
    QIconEngine* clone() const override { return new ResultIconEngine(index_); }
    QString key() const override { return QStringLiteral("scopra-result-icon"); }

  private:
    int index_;
};

}  // namespace

void PaintResultIcon(QPainter& painter, const QRectF& rect, int index) {
    // An out-of-range index paints nothing, matching the null icon that ResultIcon returns.
    if (index < 0 || index >= kResultIconCount) {
        return;
    }
    // Fits a centred square into the rect. For a 20 x 16 rect the side is 16, the origin moves 2
    // to the right, and the scale of 1 maps the design grid one to one.
    const qreal side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0);
    painter.scale(side / 16.0, side / 16.0);
    // Indices 0 to 2 are faces; for the rest, index 3 gives the upward triangle and index 4 the
    // downward one.
    if (index <= 2) {
        PaintFace(painter, index);
    } else {
        PaintTriangle(painter, index == 3);
    }
    painter.restore();
}

// Each call makes a new engine, yet the rendered bitmaps are still shared through the cache key.
QIcon ResultIcon(int index) {
    if (index < 0 || index >= kResultIconCount) {
        return {};
    }
    // QIcon takes ownership of the engine.
    return QIcon(new ResultIconEngine(index));
}

}  // namespace scopra
