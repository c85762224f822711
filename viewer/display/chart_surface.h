// Our chart component: curves, a bottom and a left axis, a plot rectangle and the drawing of
// all of it with QPainter. It needs no window, so the same drawing serves the viewer's chart
// widget, the command line's PNG output and the reports.
//
// The background, axes and curves are kept in a cached image; the overlays of the model
// (windows, switch points, zoom rectangle, crosshair) are painted over that image after each
// repaint, so an overlay change never draws the curves again.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "display/axis_ticks.h"
#include "display/chart_interface.h"
#include "display/painter_canvas.h"

class QPainter;
class QVariantAnimation;

namespace scopra {

class ChartSurface : public QObject, public Chart {
    Q_OBJECT

  public:
    explicit ChartSurface(QObject* parent = nullptr);
    ~ChartSurface() override;

    // Geometry and look.
    void SetSize(QSize size);
    QSize Size() const { return size_; }
    void SetFont(const QFont& font);
    void SetBackgroundColor(QColor color);
    void SetHighlightColor(QColor color);
    void SetZoomAnimation(bool on) { animate_ = on; }
    bool ZoomAnimation() const { return animate_; }
    bool Animating() const;

    // The host learns here when the chart wants to be repainted, which cursor it wants and
    // when it beeps.
    std::function<void()> repaintRequested;
    std::function<void(ChartCursor)> cursorRequested;
    std::function<void()> beepRequested;

    ChartEvents* EventHandler() const { return handler_; }

    // Draws the whole chart at (0, 0) in logical pixels: the cached content (rendered anew
    // when something under it changed) and the overlays. `devicePixelRatio` is the scale of
    // the target, so the cache stays sharp on high-DPI screens.
    void Paint(QPainter& painter, qreal devicePixelRatio = 1.0);
    // Background, axes and curves without the cache (for printing).
    void PaintContent(QPainter& painter) const;
    void PaintOverlay(QPainter& painter);
    bool ContentCacheValid() const { return cacheValid_; }
    // How often the content was rendered (for tests and measurements).
    int ContentRenderCount() const { return renderCount_; }

    // Chart.
    int AddCurve(CurveKind kind, bool allPoints) override;
    int CurveCount() const override { return static_cast<int>(curves_.size()); }
    void RemoveAllCurves() override;
    void ClearCurve(int index) override;
    void SetCurveColor(int index, ChartColor color) override;
    ChartColor CurveColor(int index) const override;
    void AddCurvePoint(int index, double x, double y) override;
    void AddCurvePoints(int index, std::span<const ValuePoint> points) override;
    int CurvePointCount(int index) const override;
    CurveExtent CurveLimits(int index) const override;
    CurveKind CurveKindOf(int index) const;
    AxisRange BottomAxis() const override { return bottom_; }
    AxisRange LeftAxis() const override { return left_; }
    void SetBottomAxis(double min, double max) override;
    void SetLeftAxis(double min, double max) override;
    void SetBottomAxisTitle(std::string_view utf8) override;
    void SetLeftAxisTitle(std::string_view utf8) override;
    double XToPixel(double x) const override;
    double YToPixel(double y) const override;
    double PixelToX(double px) const override;
    double PixelToY(double py) const override;
    PixelRect PlotRect() const override;
    void Repaint() override;
    void ZoomPercent(double percent) override;
    void SetCursorShape(ChartCursor cursor) override;
    ChartColor HighlightColor() const override { return highlight_; }
    void Beep() override;
    void SetEventHandler(ChartEvents* handler) override { handler_ = handler; }

    // The ranges as shown at this moment (they differ from the axis limits only while a
    // zoom is animated).
    AxisRange ShownBottomAxis() const { return shownBottom_; }
    AxisRange ShownLeftAxis() const { return shownLeft_; }

  private:
    struct Curve {
        CurveKind kind = CurveKind::Line;
        bool allPoints = true;
        ChartColor color = 0x808080;
        std::vector<QPointF> points;                // axis values
        mutable std::optional<CurveExtent> extent;  // of the points, once measured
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
    };

    void InvalidateContent();
    void InvalidateAxes();
    void InvalidateLayout();
    const Layout& CurrentLayout() const;
    void StopAnimation();
    void SetShown(AxisRange bottom, AxisRange left);
    void PaintAxes(QPainter& painter, const Layout& layout) const;
    void PaintCurves(QPainter& painter, const Layout& layout) const;
    template <typename P>
    void DrawCurvePoints(QPainter& painter, CurveKind kind, std::span<const P> points) const;

    QSize size_{400, 300};
    QFont font_;
    QColor background_{0xE3, 0xE3, 0xE3};
    ChartColor highlight_ = 0xD77800;
    std::vector<Curve> curves_;
    AxisRange bottom_{0.0, 4096.0};
    AxisRange left_{0.0, 4096.0};
    AxisRange shownBottom_{0.0, 4096.0};
    AxisRange shownLeft_{0.0, 4096.0};
    QString bottomTitle_;
    QString leftTitle_;
    ChartEvents* handler_ = nullptr;

    // Axis labels by text: the same numbers come back with every zoom of similar range.
    struct LabelText {
        int width = 0;
        QStaticText text;
    };
    // Laid out for drawing with the painter turned by `turn` (besides whole-pixel moves).
    LabelText PreparedText(const QString& text, const QTransform& turn = {}) const;
    const LabelText& Label(const QString& text) const;
    mutable QHash<QString, LabelText> labelCache_;

    // What the layout and the axes need of the font and the titles, measured once for them.
    struct TextMeasures {
        int lineHeight = 0;
        int ascent = 0;
        qreal exactAscent = 0.0;
        qreal staticShift = 0.0;  // from the top of a prepared text to where drawText puts it
        int labelRoom = 0;        // the room of an X label
        LabelText bottomTitle;
        LabelText leftTitle;  // prepared turned by -90 degrees
    };
    const TextMeasures& Measures() const;
    void InvalidateMeasures();
    mutable std::optional<TextMeasures> measures_;

    mutable Layout layout_;
    mutable bool layoutValid_ = false;
    QImage cache_;  // background, axes and curves
    QImage axes_;   // background and axes
    qreal cacheRatio_ = 0.0;
    bool cacheValid_ = false;      // cache_ shows the curves and the axes as they are
    bool cacheAxesValid_ = false;  // cache_ shows the axes as they are (outside the plot)
    bool axesValid_ = false;       // axes_ shows the axes as they are
    mutable QRect drawn_;          // where the curves in cache_ were drawn
    int renderCount_ = 0;
    mutable std::vector<QPointF> scratch_;
    mutable std::vector<QPointF> reduced_;
    mutable std::vector<QPoint> pixels_;  // only grows; the points in use are counted
    mutable std::vector<QPoint> reducedPixels_;
    mutable std::vector<QLineF> crosses_;
    CanvasTexts overlayTexts_;

    bool animate_ = false;
    std::unique_ptr<QVariantAnimation> animation_;
    AxisRange fromBottom_, fromLeft_;
};

}  // namespace scopra
