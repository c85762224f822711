// The after-draw canvas of a chart on any QPainter: the model's overlays (windows, switch
// points, zoom rectangle, crosshair), drawn in chart pixels, land where the chart was placed.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QStaticText>
#include <QString>

#include "chart/chart_interface.h"
#include "chart/chart_look.h"

class QPainter;

namespace scopra {

QColor ToQColor(ChartColor color);
ChartColor FromQColor(const QColor& color);

// True when the painter maps logical pixels onto whole device pixels (no scaling): only
// there a prepared text lands on exactly the pixels of drawText.
bool DrawsWholePixels(const QPainter& painter);

// Texts of the canvas laid out once per font and text: the same window numbers come back
// with every repaint. Kept by the owner of the chart across its repaints.
class CanvasTexts {
  public:
    // Draws `text` in the painter's font and pen as QPainter::drawText does with the
    // baseline at `y` plus the font's ascent in whole pixels (laid out anew when the painter
    // scales).
    void Draw(QPainter& painter, int x, int y, const QString& text);

  private:
    struct FontTexts {
        qreal shift = 0.0;  // from the top of a prepared text to where drawText puts it
        QHash<QString, QStaticText> texts;
    };
    QHash<QFont, FontTexts> fonts_;
    int count_ = 0;
};

class PainterCanvas : public ChartCanvas {
  public:
    // `font`: the face of the texts (a canvas font of "Small Fonts" keeps it); `lineWidth`:
    // the width of a one-pixel line in chart pixels (0: one device pixel).
    PainterCanvas(QPainter& painter, CanvasTexts& texts, const QFont& font,
                  const ChartPlacement& place = {}, double lineWidth = 0.0);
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
    QPointF Map(int x, int y) const { return place_.Map(x, y); }

    QPainter& painter_;
    CanvasTexts& texts_;
    QFont font_;
    ChartPlacement place_;
    bool plain_;
    double lineWidth_;
    QPoint position_;
    ChartColor penColor_ = kChartBlack;
    ChartColor fontColor_ = kChartBlack;
};

}  // namespace scopra
