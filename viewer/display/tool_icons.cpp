/*
 * Draws the measure and zoom tool icons as vector paths. VectorIconEngine holds a plain drawing
 * function and maps the target square onto a 20 x 20 grid. It passes a dark or grey ink colour
 * depending on the mode. Unlike the result icons, pixmaps are rendered anew on each request, with
 * no cache.
 */
#include "display/tool_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <functional>

namespace scopra {

namespace {

using Drawing = void (*)(QPainter&, const QColor&);

// Paints a drawing made for a 20 x 20 grid at any size.
class VectorIconEngine : public QIconEngine {
  public:
    explicit VectorIconEngine(Drawing drawing) : drawing_(drawing) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(rect.center().x() + 0.5 - side / 2.0,
                           rect.center().y() + 0.5 - side / 2.0);
        painter->scale(side / 20.0, side / 20.0);
        // Disabled mode gets the lighter grey ink. Fixed colours inside a drawing stay unchanged,
        // such as the measure tool's blue circle.
        drawing_(*painter, mode == QIcon::Disabled ? QColor(150, 150, 150) : QColor(40, 40, 40));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // `size * scale` gives device pixels. For example, 20 x 20 at scale 1.5 renders a 30 x 30
        // bitmap, which the ratio makes report 20 x 20 again.
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size * scale), mode, state);
        p.end();
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    // The engine's only state is the function pointer, so a clone just reuses it.
    QIconEngine* clone() const override { return new VectorIconEngine(drawing_); }

  private:
    Drawing drawing_;
};

// A crosshair spanning the grid, with a fixed-colour circle at its centre.
void DrawMeasure(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1.4));
    p.drawLine(QPointF(10, 1.5), QPointF(10, 18.5));
    p.drawLine(QPointF(1.5, 10), QPointF(18.5, 10));
    p.setPen(QPen(QColor(0, 90, 200), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 4.5, 4.5);
}

// A lens with a half-transparent white fill, a round-capped handle toward the lower right, and a
// plus sign inside the lens.
void DrawZoom(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1.8));
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setPen(QPen(color, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
    p.setPen(QPen(color, 1.4));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
}

}  // namespace

QIcon MeasureToolIcon() {
    return QIcon(new VectorIconEngine(&DrawMeasure));
}
QIcon ZoomToolIcon() {
    return QIcon(new VectorIconEngine(&DrawZoom));
}

}  // namespace scopra
