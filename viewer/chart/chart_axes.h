// The axes of a curve chart, the one layout of screen and paper: where the plot lies in the
// chart, which ticks and labels the bottom and the left axis get, the conversions between
// axis values and chart pixels, and the drawing of the background, the axes, their labels and
// titles in a look (screen or paper) on any painter.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <QTransform>
#include <optional>
#include <vector>

#include "chart/axis_ticks.h"
#include "chart/chart_look.h"
#include "chart/chart_types.h"

class QPainter;

namespace scopra {

class ChartAxes {
  public:
    ChartAxes();

    // Setters tell whether the layout changed (and so the drawing of the axes).
    bool SetSize(QSize size);
    QSize Size() const { return size_; }
    // The font of the labels and titles: on screen measured and drawn in pixels of the
    // screen; on paper a font in points, measured at 96 chart pixels to the inch whatever
    // the device and drawn in points on it.
    void SetFont(const QFont& font);
    void SetPrintFont(const QFont& font);
    bool SetBottomTitle(const QString& title);
    bool SetLeftTitle(const QString& title);
    // The decimal character of the tick labels.
    bool SetDecimalChar(char decimalChar);
    // Only whole steps on the bottom axis (value numbers).
    void SetWholeBottomTicks(bool on);
    // The ranges as shown.
    bool SetRanges(AxisRange bottom, AxisRange left);
    AxisRange Bottom() const { return bottom_; }
    AxisRange Left() const { return left_; }

    QRect Plot() const { return CurrentLayout().plot; }
    const AxisTicks& BottomTicks() const { return CurrentLayout().xTicks; }
    const AxisTicks& LeftTicks() const { return CurrentLayout().yTicks; }
    double XToPixel(double x) const;
    double YToPixel(double y) const;
    double PixelToX(double px) const;
    double PixelToY(double py) const;

    // The rectangles (chart pixels) of the tick labels and titles drawn: all inside the chart,
    // as a label without room is left out.
    std::vector<QRect> TextRects() const;
    // Texts of a chart's own (marks, groups) in the font of the labels: their width and line
    // height in chart pixels, and one drawn with its top left corner at `topLeft`.
    int TextWidth(const QString& text) const;
    int LineHeight() const;
    void PaintText(QPainter& painter, const ChartPlacement& place, QPoint topLeft,
                   const QString& text, const QColor& color) const;

    // Fills the chart with the look's background and draws the axes, labels and titles on it.
    void Paint(QPainter& painter, const ChartLook& look, const ChartPlacement& place = {}) const;

  private:
    struct LabelText {
        int width = 0;
        QStaticText text;
    };
    struct AxisLabel {
        double value = 0.0;
        int pixel = 0;
        int width = 0;
        QStaticText text;
    };
    struct Layout {
        QRect plot;
        AxisTicks xTicks;
        AxisTicks yTicks;
        std::vector<AxisLabel> xLabels;
        std::vector<AxisLabel> yLabels;
        bool bottomTitleShown = false;
        bool leftTitleShown = false;
    };
    // What the layout and the drawing need of the font and the titles, measured once.
    struct TextMeasures {
        int lineHeight = 0;
        int ascent = 0;
        qreal exactAscent = 0.0;
        qreal staticShift = 0.0;  // from the top of a prepared text to where drawText puts it
        LabelText bottomTitle;
        LabelText leftTitle;  // prepared turned by -90 degrees
    };

    const Layout& CurrentLayout() const;
    QRect XLabelRect(const Layout& layout, const AxisLabel& label) const;
    QRect YLabelRect(const Layout& layout, const AxisLabel& label) const;
    QRect BottomTitleRect(const Layout& layout) const;
    QRect LeftTitleRect(const Layout& layout) const;
    QFont DeviceFont(const QPainter& painter, const ChartPlacement& place) const;
    const TextMeasures& Measures() const;
    // Laid out for drawing with the painter turned by `turn` (besides whole-pixel moves).
    LabelText PreparedText(const QString& text, const QTransform& turn = {}) const;
    // The label of a tick value, laid out once: the same numbers come back with every zoom of
    // similar range.
    const LabelText& Label(double value, int decimals) const;
    std::vector<AxisLabel> LabelsOf(const AxisTicks& ticks) const;
    void Changed(bool measures);
    void PaintPixels(QPainter& painter, const ChartLook& look) const;
    void PaintScaled(QPainter& painter, const ChartLook& look, const ChartPlacement& place) const;

    QSize size_{400, 300};
    QFont font_;
    // Paper: the font measured at a large pixel size, its metrics times `printScale_` are
    // chart pixels (0: the screen's font).
    QFont printMeasureFont_;
    double printScale_ = 0.0;
    QString bottomTitle_;
    QString leftTitle_;
    char decimalChar_ = ',';
    bool wholeBottomTicks_ = false;
    AxisRange bottom_{0.0, 4096.0};
    AxisRange left_{0.0, 4096.0};

    // Worked out from the above when first asked for after a change.
    struct Derived {
        std::optional<TextMeasures> measures;
        std::optional<Layout> layout;
        // Axis labels by value, decimals and decimal character.
        struct LabelKey {
            double value = 0.0;
            int decimals = 0;
            char decimalChar = ',';
            bool operator==(const LabelKey&) const = default;
            friend size_t qHash(const LabelKey& key, size_t seed = 0) {
                return qHashMulti(seed, key.value, key.decimals, key.decimalChar);
            }
        };
        QHash<LabelKey, LabelText> labels;
    };
    mutable Derived derived_;
};

}  // namespace scopra
