/*
 * Draws small vector pictures: box icons, curve points, the default logo, report kinds and
 * printers. Each one goes through Unit, which maps a unit square onto the target box, so the
 * pictures scale with it. Unit saves the painter's state when made and restores it when destroyed,
 * so pen and brush changes stay inside one picture. Pen widths and dot radii are fractions of the
 * box, not device units.
 */
#include "printing/report_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <initializer_list>

namespace scopra {
namespace {

// Drawing in a unit square mapped onto the box.
class Unit {
  public:
    Unit(QPainter& painter, const QRectF& box) : p_(painter), box_(box) {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setBrush(Qt::NoBrush);
        // The starting pen is black, 6% of the box width, with no fill.
        Pen(Qt::black, 0.06);
    }
    ~Unit() { p_.restore(); }
    QPointF At(double u, double v) const {
        // E.g. for the box (10, 20, 40 wide, 40 high), At(0.5, 0.25) gives (30, 30); v grows
        // downwards.
        return {box_.left() + u * box_.width(), box_.top() + v * box_.height()};
    }
    void Pen(const QColor& color, double width) {
        QPen pen(color);
        // A width of 0.06 on a box 40 wide gives a pen 2.4 units wide.
        pen.setWidthF(width * box_.width());
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p_.setPen(pen);
    }
    void Line(double u1, double v1, double u2, double v2) { p_.drawLine(At(u1, v1), At(u2, v2)); }
    void Poly(std::initializer_list<QPointF> uv, bool closed = false, QColor fill = {}) {
        QPolygonF poly;
        for (const QPointF& q : uv) {
            poly << At(q.x(), q.y());
        }
        if (closed) {
            // An invalid QColor, the default, leaves the polygon unfilled; the brush is reset
            // afterwards so later shapes stay unfilled.
            p_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
            p_.drawPolygon(poly);
            p_.setBrush(Qt::NoBrush);
        } else {
            p_.drawPolyline(poly);
        }
    }
    void Dot(double u, double v, double r = 0.09) {
        p_.save();
        p_.setBrush(Qt::black);
        // The radius scales with width and height separately, so a box that is not square gives an
        // ellipse.
        p_.drawEllipse(At(u, v), r * box_.width(), r * box_.height());
        p_.restore();
    }
    void Rect(double u, double v, double w, double h, QColor fill = {}) {
        // The fill is painted first, so the outline stays on top.
        const QRectF r(At(u, v), At(u + w, v + h));
        if (fill.isValid()) {
            p_.fillRect(r, fill);
        }
        p_.drawRect(r);
    }
    // A force-displacement curve: rising, a bump, falling back.
    void Curve() {
        // The curve runs from (0.08, 0.85) to (0.92, 0.6) and passes (0.62, 0.25) near its peak;
        // the pictures put dots on these points.
        QPainterPath path(At(0.08, 0.85));
        path.cubicTo(At(0.35, 0.85), At(0.45, 0.2), At(0.62, 0.25));
        path.cubicTo(At(0.78, 0.3), At(0.85, 0.55), At(0.92, 0.6));
        p_.drawPath(path);
    }
    void ArrowHead(double u, double v, double du, double dv) {
        // The tip sits at (u, v) and (du, dv) points along the arrow; e.g. (0.9, 0.5, 1, 0) gives
        // the corners (0.9, 0.5), (0.78, 0.572) and (0.78, 0.428).
        const double s = 0.12;
        Poly({QPointF(u, v), QPointF(u - du * s - dv * s * 0.6, v - dv * s + du * s * 0.6),
              QPointF(u - du * s + dv * s * 0.6, v - dv * s - du * s * 0.6)},
             true, Qt::black);
    }

  private:
    QPainter& p_;
    QRectF box_;
};

}  // namespace

void DrawBoxIcon(QPainter& painter, const QRectF& box, int icon) {
    // Values outside 1..9 return before Unit is made, so the painter is left untouched.
    if (icon <= 0 || icon > 9) {
        return;
    }
    Unit u(painter, box);
    switch (icon) {
        case 1:
            // A horizontal double arrow; case 2 is its vertical counterpart.
            u.Line(0.1, 0.5, 0.9, 0.5);
            u.ArrowHead(0.1, 0.5, -1, 0);
            u.ArrowHead(0.9, 0.5, 1, 0);
            break;
        case 2:
            u.Line(0.5, 0.1, 0.5, 0.9);
            u.ArrowHead(0.5, 0.1, 0, -1);
            u.ArrowHead(0.5, 0.9, 0, 1);
            break;
        case 3:
            // Cases 3 to 7 draw the same curve with the dot on a different point of it or below
            // it.
            u.Curve();
            u.Dot(0.3, 0.7);
            break;
        case 4:
            u.Curve();
            u.Dot(0.78, 0.3);
            break;
        case 5:
            u.Curve();
            u.Dot(0.08, 0.85);
            break;
        case 6:
            u.Curve();
            u.Dot(0.6, 0.25);
            break;
        case 7:
            u.Curve();
            u.Dot(0.5, 0.88);
            break;
        case 8:
            u.Line(0.1, 0.85, 0.9, 0.15);
            u.Dot(0.3, 0.67);
            u.Dot(0.7, 0.32);
            // A thinner pen for the two helper lines that join the dots at a right angle.
            u.Pen(Qt::black, 0.04);
            u.Line(0.3, 0.67, 0.7, 0.67);
            u.Line(0.7, 0.67, 0.7, 0.32);
            break;
        case 9:
            u.Dot(0.5, 0.25);
            u.Dot(0.5, 0.75);
            u.Pen(Qt::black, 0.04);
            u.Line(0.15, 0.25, 0.85, 0.25);
            u.Line(0.15, 0.75, 0.85, 0.75);
            u.Line(0.5, 0.25, 0.5, 0.75);
            break;
        default:
            break;
    }
}

void DrawCurvePointPicture(QPainter& painter, const QRectF& box, int which) {
    // which 0 puts a dot at the curve's end, 1 adds a vertical line through that end, 2 puts a dot
    // at the start, and any other value puts it near the peak.
    Unit u(painter, box);
    u.Curve();
    switch (which) {
        case 0:
            u.Dot(0.92, 0.6);
            break;
        case 1:
            u.Pen(Qt::black, 0.04);
            u.Line(0.92, 0.05, 0.92, 0.95);
            u.Dot(0.92, 0.6);
            break;
        case 2:
            u.Dot(0.08, 0.85);
            break;
        default:
            u.Dot(0.62, 0.25);
            break;
    }
}

void DrawDefaultLogo(QPainter& painter, const QRectF& box) {
    Unit u(painter, box);
    u.Pen(Qt::black, 0.05);
    // A square filled light grey, with the curve drawn over it in a heavier pen.
    u.Rect(0.05, 0.05, 0.9, 0.9, QColor(0xF0, 0xF0, 0xF0));
    u.Pen(Qt::black, 0.08);
    u.Curve();
}

void DrawReportKindPicture(QPainter& painter, const QRectF& box, int kind) {
    Unit u(painter, box);
    u.Pen(Qt::black, 0.04);
    u.Rect(0.15, 0.05, 0.7, 0.9, Qt::white);
    // 1 draws a page, 2 a list, and any other value a curve family.
    switch (kind) {
        case 1:  // a page: head, chart and boxes
            u.Line(0.22, 0.15, 0.5, 0.15);
            u.Line(0.22, 0.22, 0.45, 0.22);
            u.Rect(0.52, 0.12, 0.26, 0.28);
            u.Pen(Qt::blue, 0.04);
            u.Poly(
                {QPointF(0.54, 0.36), QPointF(0.62, 0.2), QPointF(0.7, 0.25), QPointF(0.76, 0.33)});
            u.Pen(Qt::black, 0.03);
            for (int r = 0; r < 4; ++r) {
                u.Rect(0.22, 0.48 + r * 0.11, 0.26, 0.09);
                u.Rect(0.52, 0.48 + r * 0.11, 0.26, 0.09);
            }
            break;
        case 2:  // a list
            u.Line(0.22, 0.14, 0.6, 0.14);
            for (int r = 0; r < 10; ++r) {
                // Every second row is shaded, rows 1, 3, 5 and so on.
                if (r % 2 == 1) {
                    u.Rect(0.2, 0.22 + r * 0.07, 0.6, 0.05, QColor(0xD0, 0xD0, 0xD0));
                }
                u.Line(0.24, 0.245 + r * 0.07, 0.76, 0.245 + r * 0.07);
            }
            break;
        default:  // a curve family
            u.Line(0.22, 0.14, 0.6, 0.14);
            u.Rect(0.22, 0.25, 0.56, 0.62);
            for (int c = 0; c < 5; ++c) {
                // The curves alternate green and red; d shifts each one, e.g. c = 4 raises the
                // middle points by 0.1 and lowers the last by 0.1.
                u.Pen(c % 2 ? Qt::red : QColor(0, 128, 0), 0.025);
                const double d = c * 0.025;
                u.Poly({QPointF(0.24, 0.84), QPointF(0.4, 0.8 - d), QPointF(0.55, 0.4 - d),
                        QPointF(0.65, 0.45), QPointF(0.76, 0.6 + d)});
            }
            break;
    }
}

void DrawPrinterPicture(QPainter& painter, const QRectF& box, bool pdf) {
    Unit u(painter, box);
    u.Pen(Qt::black, 0.04);
    if (pdf) {
        u.Poly({QPointF(0.2, 0.05), QPointF(0.65, 0.05), QPointF(0.82, 0.22), QPointF(0.82, 0.95),
                QPointF(0.2, 0.95)},
               true, Qt::white);
        u.Poly({QPointF(0.65, 0.05), QPointF(0.65, 0.22), QPointF(0.82, 0.22)});
        u.Rect(0.12, 0.5, 0.6, 0.25, QColor(0xC0, 0x20, 0x20));
        // The font change is wrapped in its own save and restore, so it ends with the label rather
        // than with the Unit.
        painter.save();
        QFont font = painter.font();
        font.setBold(true);
        // The text is 20% of the box height, but never below 6 pixels.
        font.setPixelSize(std::max(6, static_cast<int>(box.height() * 0.2)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(u.At(0.12, 0.5), u.At(0.72, 0.75)), Qt::AlignCenter,
                         QStringLiteral("PDF"));
        painter.restore();
        return;
    }
    // Without pdf, a paper sheet, a grey body and an output sheet with two text lines and a small
    // dot on the body.
    u.Rect(0.25, 0.08, 0.5, 0.3, Qt::white);
    u.Rect(0.08, 0.35, 0.84, 0.38, QColor(0xB0, 0xB0, 0xB0));
    u.Rect(0.25, 0.62, 0.5, 0.3, Qt::white);
    u.Line(0.32, 0.72, 0.68, 0.72);
    u.Line(0.32, 0.8, 0.6, 0.8);
    u.Dot(0.8, 0.45, 0.04);
}

}  // namespace scopra
