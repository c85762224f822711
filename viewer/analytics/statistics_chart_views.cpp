/*
 * Wraps HistogramChart and RunChart in widgets. Each view hands its font and size to its chart at
 * construction and whenever they change. It repaints on new data or a new decimal character, and
 * paints with a look built from the palette's Base colour.
 */
#include "analytics/statistics_chart_views.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace scopra {

namespace {

ChartLook ScreenLook(const QWidget& widget) {
    return ChartLook::Screen(widget.palette().color(QPalette::Base));
}

}  // namespace

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    // The chart has the font and size before the first paint.
    chart_.SetFont(font());
    chart_.SetSize(size());
}

void HistogramView::SetData(HistogramData chartData) {
    // update schedules a repaint rather than painting at once.
    chart_.SetData(std::move(chartData));
    update();
}

void HistogramView::SetDecimalChar(char decimalChar) {
    chart_.SetDecimalChar(decimalChar);
    update();
}

void HistogramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart_.Paint(painter, ScreenLook(*this));
}

void HistogramView::resizeEvent(QResizeEvent* event) {
    chart_.SetSize(size());
    QWidget::resizeEvent(event);
}

void HistogramView::changeEvent(QEvent* event) {
    // Only a font change concerns the chart; every change still goes on to QWidget.
    if (event->type() == QEvent::FontChange)
        chart_.SetFont(font());
    QWidget::changeEvent(event);
}

RunChartView::RunChartView(QWidget* parent) : QWidget(parent) {
    chart_.SetFont(font());
    chart_.SetSize(size());
    // The hand cursor marks the run chart as clickable.
    setCursor(Qt::PointingHandCursor);
}

void RunChartView::SetData(RunChartData chartData) {
    chart_.SetData(std::move(chartData));
    update();
}

void RunChartView::SetDecimalChar(char decimalChar) {
    chart_.SetDecimalChar(decimalChar);
    update();
}

void RunChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart_.Paint(painter, ScreenLook(*this));
}

void RunChartView::resizeEvent(QResizeEvent* event) {
    chart_.SetSize(size());
    QWidget::resizeEvent(event);
}

void RunChartView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        chart_.SetFont(font());
    QWidget::changeEvent(event);
}

void RunChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // IndexAt gives nothing for a click away from any value, so only a hit emits the signal;
        // the event is passed on to QWidget either way.
        if (const std::optional<size_t> index = chart_.IndexAt(event->position()))
            emit valueClicked(*index);
    }
    QWidget::mousePressEvent(event);
}

}  // namespace scopra
