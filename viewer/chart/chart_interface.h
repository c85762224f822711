// What the chart model needs of a chart component: curves, two axes, value/pixel conversion,
// a plot rectangle, repaints, a zoom by percentage, the mouse and an after-draw canvas.
// The model (TChartData) talks to the component only through these interfaces, so that its
// rules can be tested against a fake component without a window.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "chart/chart_envelope.h"
#include "chart/chart_types.h"

namespace scopra {

// The canvas handed out after each repaint, for overlays drawn on top of the curves.
// Pens are solid and paint in copy mode; shapes are not filled (a clear brush).
class ChartCanvas {
  public:
    virtual ~ChartCanvas() = default;
    virtual void SetClipRect(const PixelRect& rect) = 0;
    virtual void SetPen(ChartColor color, int width) = 0;
    virtual void SetFont(std::string_view family, int pointSize, bool bold, ChartColor color) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // The ellipse inside the box from (left, top) to (right, bottom), right and bottom
    // excluded.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Text whose top left corner lies at (x, y).
    virtual void TextOut(int x, int y, std::string_view utf8) = 0;
    // A shaft from `from` to `to` with a head at `to` of the given width and length.
    virtual void Arrow(PixelPoint from, PixelPoint to, int headWidth, int headLength) = 0;
};

// Events the component reports to its model.
class ChartEvents {
  public:
    virtual ~ChartEvents() = default;
    virtual void ChartMouseDown(MouseButton button, ShiftState shift, int x, int y) = 0;
    virtual void ChartMouseMove(ShiftState shift, int x, int y) = 0;
    virtual void ChartMouseUp(MouseButton button, ShiftState shift, int x, int y) = 0;
    virtual void ChartAfterDraw(ChartCanvas& canvas) = 0;
};

class Chart {
  public:
    virtual ~Chart() = default;

    // Curves. A line curve joins consecutive points in the order added; a marker curve
    // draws each point as a small diagonal cross. With `allPoints` off the component may
    // draw a reduced set of points that looks the same.
    virtual int AddCurve(CurveKind kind, bool allPoints) = 0;  // index of the new curve
    virtual int CurveCount() const = 0;
    virtual void RemoveAllCurves() = 0;
    virtual void ClearCurve(int index) = 0;
    virtual void SetCurveColor(int index, ChartColor color) = 0;
    virtual ChartColor CurveColor(int index) const = 0;
    virtual void AddCurvePoint(int index, double x, double y) = 0;
    // Many points at once (a component may do this faster than point by point).
    virtual void AddCurvePoints(int index, std::span<const ValuePoint> points) {
        for (const ValuePoint& p : points) {
            AddCurvePoint(index, p.x, p.y);
        }
    }
    virtual int CurvePointCount(int index) const = 0;
    // A copy of curve `index`'s points as they are drawn (empty for no such curve).
    virtual std::vector<ValuePoint> CurvePoints(int index) const = 0;
    virtual CurveExtent CurveLimits(int index) const = 0;
    // The band drawn under all curves (empty: none).
    virtual void SetEnvelope(const ChartEnvelope& envelope) = 0;

    // Axes. Setting a range repaints the chart.
    virtual AxisRange BottomAxis() const = 0;
    virtual AxisRange LeftAxis() const = 0;
    virtual void SetBottomAxis(double min, double max) = 0;
    virtual void SetLeftAxis(double min, double max) = 0;
    virtual void SetBottomAxisTitle(std::string_view utf8) = 0;
    virtual void SetLeftAxisTitle(std::string_view utf8) = 0;

    // Conversions between axis values and pixels of the drawing as shown.
    virtual double XToPixel(double x) const = 0;
    virtual double YToPixel(double y) const = 0;
    virtual double PixelToX(double px) const = 0;
    virtual double PixelToY(double py) const = 0;
    virtual PixelRect PlotRect() const = 0;

    virtual void Repaint() = 0;
    // Moves each axis limit inward by (max - min) * (percent - 100) / 100; the component may
    // animate the change.
    virtual void ZoomPercent(double percent) = 0;
    virtual void SetCursorShape(ChartCursor cursor) = 0;
    virtual ChartColor HighlightColor() const = 0;
    virtual void Beep() = 0;

    // The model that receives the mouse and after-draw events (null: none).
    virtual void SetEventHandler(ChartEvents* handler) = 0;
};

}  // namespace scopra
