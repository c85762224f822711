#include "display/chart_widget.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "chart/painter_canvas.h"
#include "display/chart_cursors.h"

namespace scopra {

namespace {

ShiftState ShiftOf(const QMouseEvent& event) {
    ShiftState s;
    const Qt::KeyboardModifiers m = event.modifiers();
    s.shift = m.testFlag(Qt::ShiftModifier);
    s.alt = m.testFlag(Qt::AltModifier);
    s.ctrl = m.testFlag(Qt::ControlModifier);
    s.left = event.buttons().testFlag(Qt::LeftButton);
    s.right = event.buttons().testFlag(Qt::RightButton);
    return s;
}

MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::None;
    }
}

QPoint PixelOf(const QMouseEvent& event) {
    return event.position().toPoint();
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);  // the right button belongs to the tools
    setMinimumSize(120, 90);
    surface_.SetZoomAnimation(true);
    connect(&surface_, &ChartSurface::repaintRequested, this, qOverload<>(&QWidget::update));
    connect(&surface_, &ChartSurface::cursorRequested, this,
            [this](ChartCursor cursor) { setCursor(ChartCursorShape(cursor)); });
    connect(&surface_, &ChartSurface::beepRequested, this, [] { QApplication::beep(); });
    ApplyPalette();
    surface_.SetSize(size());
}

ChartWidget::~ChartWidget() {
    // The surface outlives the widget's own parts by a moment: it reports to nobody now.
    surface_.disconnect(this);
}

void ChartWidget::ApplyPalette() {
    // A light grey plot, as chart backgrounds of measuring software are: the zoom rectangle is
    // drawn in white and must show on it, and green and red curves must stand out.
    surface_.SetBackgroundColor(QColor(0xE3, 0xE3, 0xE3));
    surface_.SetHighlightColor(palette().color(QPalette::Highlight));
    surface_.SetFont(font());
}

void ChartWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        ApplyPalette();
    }
    QWidget::changeEvent(event);
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    surface_.Paint(painter, devicePixelRatioF());
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    surface_.SetSize(size());
    QWidget::resizeEvent(event);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    if (ChartEvents* handler = surface_.EventHandler()) {
        const QPoint p = PixelOf(*event);
        handler->ChartMouseDown(ButtonOf(event->button()), ShiftOf(*event), p.x(), p.y());
    }
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    if (ChartEvents* handler = surface_.EventHandler()) {
        const QPoint p = PixelOf(*event);
        handler->ChartMouseMove(ShiftOf(*event), p.x(), p.y());
    }
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (ChartEvents* handler = surface_.EventHandler()) {
        const QPoint p = PixelOf(*event);
        handler->ChartMouseUp(ButtonOf(event->button()), ShiftOf(*event), p.x(), p.y());
    }
}

}  // namespace scopra
