/*
 * Draws a colour swatch inset by three pixels in a fixed 22-pixel tool button, framed in the text
 * colour and with the style's focus frame while focused. Left clicks and Space reach activated
 * through QToolButton's clicked signal; other mouse buttons are caught on release.
 */
#include "app/color_square.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace scopra {

ColorSquare::ColorSquare(QWidget* parent) : QToolButton(parent) {
    setFixedSize(22, 22);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &ColorSquare::activated);
}

void ColorSquare::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void ColorSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect square = rect().adjusted(3, 3, -3, -3);
    painter.fillRect(square, color_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ColorSquare::mouseReleaseEvent(QMouseEvent* event) {
    // The left button arrives as a click; the others open the choice as well.
    if (event->button() != Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

}  // namespace scopra
