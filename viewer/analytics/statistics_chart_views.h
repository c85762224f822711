// The histogram and the run chart of the statistics window as widgets: each holds its chart,
// sizes it to the widget and paints it; the run chart tells which value a click hit.
#pragma once

#include <QWidget>
#include <cstddef>

#include "chart/histogram_chart.h"
#include "chart/run_chart.h"

namespace scopra {

class HistogramView : public QWidget {
    Q_OBJECT
  public:
    explicit HistogramView(QWidget* parent = nullptr);
    void SetData(HistogramData chartData);
    void SetDecimalChar(char decimalChar);
    const HistogramChart& Chart() const { return chart_; }
    QSize minimumSizeHint() const override { return {240, 160}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    HistogramChart chart_;
};

class RunChartView : public QWidget {
    Q_OBJECT
  public:
    explicit RunChartView(QWidget* parent = nullptr);
    void SetData(RunChartData chartData);
    void SetDecimalChar(char decimalChar);
    const RunChart& Chart() const { return chart_; }
    QSize minimumSizeHint() const override { return {240, 160}; }

  signals:
    // The value at `index` (in the run) was clicked.
    void valueClicked(size_t index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    RunChart chart_;
};

}  // namespace scopra
