// The after-draw canvas of the chart on a QPainter.
#pragma once

#include <QColor>
#include <QPoint>

#include "display/chart_interface.h"

class QPainter;

namespace scopra {

// Only red, green and blue are carried between ChartColor and QColor; alpha is not.
QColor ToQColor(ChartColor color);
ChartColor FromQColor(const QColor& color);

class PainterCanvas : public ChartCanvas {
  public:
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas() override;

    void SetClipRect(const PixelRect& rect) override;
    void SetPen(ChartColor color, int width) override;
    void SetFont(std::string_view family, int pointSize, bool bold, ChartColor color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view utf8) override;
    void Arrow(PixelPoint from, PixelPoint to, int headWidth, int headLength) override;

  private:
    QPainter& painter_;
    // The current point of MoveTo and LineTo, starting at (0,0).
    QPoint position_;
    // penColor_ fills arrow heads; fontColor_ is swapped in as the pen only while TextOut draws.
    ChartColor penColor_ = kChartBlack;
    ChartColor fontColor_ = kChartBlack;
};

}  // namespace scopra
