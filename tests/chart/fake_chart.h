// A chart component without a window: linear axes over a fixed plot rectangle, instant
// zooms, and counters for what the model asked of it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_interface.h"

namespace scopra::test {

// A Chart whose curves, axes and counters are public members that tests set and read; values map
// linearly from the axis ranges onto plot, with y growing downward.
class FakeChart : public Chart {
  public:
    struct Curve {
        CurveKind kind = CurveKind::Line;
        bool allPoints = false;
        ChartColor color = 0x123456;
        std::vector<ValuePoint> points;
    };

    // With the default 0..4096 axes, x 2048 maps to pixel 400 and y 2048 to pixel 250.
    PixelRect plot{100, 50, 700, 450};  // 600 x 400 pixels between the limits
    std::vector<Curve> curves;
    AxisRange bottom{0, 4096};
    AxisRange left{0, 4096};
    std::string bottomTitle, leftTitle;
    // repaints counts Repaint calls, beeps counts Beep calls and axisSets counts calls to either
    // SetBottomAxis or SetLeftAxis.
    int repaints = 0;
    int beeps = 0;
    int axisSets = 0;
    // The argument of each ZoomPercent call, in order.
    std::vector<double> zoomPercents;
    ChartCursor cursor = ChartCursor::Arrow;
    ChartEvents* handler = nullptr;
    // The last envelope handed over by SetEnvelope, which tests compare with the model's.
    ChartEnvelope envelope;

    int AddCurve(CurveKind kind, bool allPoints) override {
        // The new curve's index is its position, and its colour is the same default that Curve
        // starts with.
        curves.push_back({kind, allPoints, 0x123456, {}});
        return static_cast<int>(curves.size()) - 1;
    }
    int CurveCount() const override { return static_cast<int>(curves.size()); }
    void RemoveAllCurves() override { curves.clear(); }
    // vector::at throws std::out_of_range on a bad index, so a wrong index fails the test instead
    // of touching other memory.
    void ClearCurve(int i) override { curves.at(static_cast<size_t>(i)).points.clear(); }
    void SetCurveColor(int i, ChartColor c) override {
        curves.at(static_cast<size_t>(i)).color = c;
    }
    ChartColor CurveColor(int i) const override { return curves.at(static_cast<size_t>(i)).color; }
    void AddCurvePoint(int i, double x, double y) override {
        curves.at(static_cast<size_t>(i)).points.push_back({x, y});
    }
    int CurvePointCount(int i) const override {
        return static_cast<int>(curves.at(static_cast<size_t>(i)).points.size());
    }
    std::vector<ValuePoint> CurvePoints(int i) const override {
        return curves.at(static_cast<size_t>(i)).points;
    }
    void SetEnvelope(const ChartEnvelope& e) override { envelope = e; }
    // An empty curve gives a value-initialised CurveExtent; otherwise the extent is the smallest
    // and largest x and y over all points.
    CurveExtent CurveLimits(int i) const override {
        const auto& pts = curves.at(static_cast<size_t>(i)).points;
        if (pts.empty()) {
            return {};
        }
        CurveExtent e{pts[0].x, pts[0].x, pts[0].y, pts[0].y};
        for (const auto& p : pts) {
            e.xMin = std::min(e.xMin, p.x);
            e.xMax = std::max(e.xMax, p.x);
            e.yMin = std::min(e.yMin, p.y);
            e.yMax = std::max(e.yMax, p.y);
        }
        return e;
    }
    AxisRange BottomAxis() const override { return bottom; }
    AxisRange LeftAxis() const override { return left; }
    void SetBottomAxis(double min, double max) override {
        bottom = {min, max};
        ++axisSets;
    }
    void SetLeftAxis(double min, double max) override {
        left = {min, max};
        ++axisSets;
    }
    void SetBottomAxisTitle(std::string_view t) override { bottomTitle = t; }
    void SetLeftAxisTitle(std::string_view t) override { leftTitle = t; }
    double XToPixel(double x) const override {
        return plot.left + (x - bottom.min) * (plot.right - plot.left) / (bottom.max - bottom.min);
    }
    double YToPixel(double y) const override {
        return plot.bottom - (y - left.min) * (plot.bottom - plot.top) / (left.max - left.min);
    }
    // PixelToX and PixelToY invert XToPixel and YToPixel over the same plot and ranges.
    double PixelToX(double px) const override {
        return bottom.min + (px - plot.left) * (bottom.max - bottom.min) / (plot.right - plot.left);
    }
    double PixelToY(double py) const override {
        return left.min + (plot.bottom - py) * (left.max - left.min) / (plot.bottom - plot.top);
    }
    PixelRect PlotRect() const override { return plot; }
    void Repaint() override { ++repaints; }
    // Above 100 each range shrinks by (p - 100) percent of its width at both ends: 0..4096 at 110
    // becomes 409.6..3686.4; below 100 it grows.
    void ZoomPercent(double p) override {
        zoomPercents.push_back(p);
        const double dx = (bottom.max - bottom.min) * (p - 100) / 100;
        const double dy = (left.max - left.min) * (p - 100) / 100;
        bottom = {bottom.min + dx, bottom.max - dx};
        left = {left.min + dy, left.max - dy};
    }
    void SetCursorShape(ChartCursor c) override { cursor = c; }
    ChartColor HighlightColor() const override { return 0x00AA00; }
    void Beep() override { ++beeps; }
    void SetEventHandler(ChartEvents* h) override { handler = h; }
};

// Records the overlay drawing as text lines, one per call.
class RecordingCanvas : public ChartCanvas {
  public:
    std::vector<std::string> ops;
    ChartColor pen = 0;

    void SetClipRect(const PixelRect& r) override {
        Add("clip " + Pt(r.left, r.top) + " " + Pt(r.right, r.bottom));
    }
    void SetPen(ChartColor c, int w) override {
        pen = c;
        Add("pen " + std::to_string(c) + " " + std::to_string(w));
    }
    void SetFont(std::string_view family, int size, bool bold, ChartColor c) override {
        Add("font " + std::string(family) + " " + std::to_string(size) + (bold ? " bold " : " ") +
            std::to_string(c));
    }
    void MoveTo(int x, int y) override { Add("move " + Pt(x, y)); }
    void LineTo(int x, int y) override { Add("line " + Pt(x, y)); }
    void Ellipse(int l, int t, int r, int b) override {
        Add("ellipse " + Pt(l, t) + " " + Pt(r, b));
    }
    void TextOut(int x, int y, std::string_view text) override {
        Add("text " + Pt(x, y) + " " + std::string(text));
    }
    void Arrow(PixelPoint f, PixelPoint t, int w, int l) override {
        Add("arrow " + Pt(f.x, f.y) + " " + Pt(t.x, t.y) + " " + std::to_string(w) + " " +
            std::to_string(l));
    }
    bool Has(const std::string& op) const {
        for (const auto& o : ops) {
            if (o == op) {
                return true;
            }
        }
        return false;
    }

  private:
    // A point as "x,y" with no space, the form the lines in ops use.
    static std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Add(std::string s) { ops.push_back(std::move(s)); }
};

}  // namespace scopra::test
