// TChartData: the model behind a curve chart. It adds and colours the curves, keeps the zoom
// limits, the zoom mode, ten evaluation windows, twenty switch points and the measuring
// state, sets the axis ranges, handles the mouse tools and draws windows, switch points, the
// zoom rectangle and the crosshair over the chart after each repaint.
//
// Owners change it through setters that only record what changed; one call of Update then
// does the pending work (normalisation, re-zoom, repaint) and reports the changes to
// OnChange.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "chart/chart_colors.h"
#include "chart/chart_interface.h"
#include "chart/chart_types.h"

namespace scopra {

enum class ChartTool { None, Zoom, Measure };

// Bits of the change set reported to OnChange.
namespace chart_change {
constexpr uint32_t Bit(int n) {
    return uint32_t{1} << n;
}
constexpr uint32_t ToolChanged = Bit(0);
constexpr uint32_t ZoomXMinChanged = Bit(1);
constexpr uint32_t ZoomXMaxChanged = Bit(2);
constexpr uint32_t ZoomYMinChanged = Bit(3);
constexpr uint32_t ZoomYMaxChanged = Bit(4);
constexpr uint32_t ZoomModeChanged = Bit(5);
constexpr uint32_t ActiveWindowChanged = Bit(6);
constexpr uint32_t WindowStyleChanged = Bit(7);
constexpr uint32_t WindowX1Changed = Bit(8);
constexpr uint32_t WindowX2Changed = Bit(9);
constexpr uint32_t WindowY1Changed = Bit(10);
constexpr uint32_t WindowY2Changed = Bit(11);
constexpr uint32_t WindowEntryChanged = Bit(12);
constexpr uint32_t WindowExitChanged = Bit(13);
constexpr uint32_t WindowDirectionChanged = Bit(14);
constexpr uint32_t MeasureChanged = Bit(17);
constexpr uint32_t RezoomPending = Bit(30);
constexpr uint32_t RepaintPending = Bit(31);
// What a freshly created model reports at its first Update.
constexpr uint32_t Initial = 0xFFFF;
}  // namespace chart_change

// Zoom modes: the item index of the viewer's zoom setting.
namespace zoom_mode {
constexpr int Device = 0;            // the protocol's own zoom ("PRESMON")
constexpr int Curves = 1;            // fit the curves
constexpr int CurvesAndWindows = 2;  // fit the curves and the windows
constexpr int ActiveWindow = 3;      // the active window
}  // namespace zoom_mode

struct ChartWindow {
    int style = 0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    int entry = 0;
    int exit = 0;
    int direction = 0;
};

struct ChartSwitchPoint {
    int kind = 0;  // 0 none, 1 arrow up, 2 arrow down
    double x = 0.0;
    double y = 0.0;
};

class TChartData : public ChartEvents {
  public:
    static constexpr int kWindowCount = 10;
    static constexpr int kSwitchPointCount = 20;
    // A click may move the pointer this many pixels in each direction.
    static constexpr int kClickTolerance = 2;

    explicit TChartData(Chart& chart);
    ~TChartData() override;
    TChartData(const TChartData&) = delete;
    TChartData& operator=(const TChartData&) = delete;

    Chart& ChartControl() const { return chart_; }

    // Curves.
    int ColorScheme() const { return colorScheme_; }
    void SetColorScheme(int scheme) { colorScheme_ = scheme; }
    // The IO and NIO colours of scheme 1, as the settings have them when a curve is prepared.
    void SetSettingsColors(CurveColors colors) { settingsColors_ = colors; }
    bool AllPoints() const { return allPoints_; }
    void SetAllPoints(bool on) { allPoints_ = on; }
    bool ConnectingLine() const { return connectingLine_; }
    void SetConnectingLine(bool on) { connectingLine_ = on; }
    int AddCurve();  // returns the number of curves
    void ClearCurves(bool addNew);
    // Empties curve n and colours it by the result code (0 IO, 1..7 NIO, other: unchanged).
    int PrepareCurve(int curve, int resultCode);
    int CurveResultCode(int curve) const;
    void AddPoint(int curve, double x, double y);
    void AddPoints(int curve, std::span<const ValuePoint> points);
    // The envelope drawn under the curves (chart_envelope.h); ClearCurves removes it with the
    // curves it was made of.
    void SetEnvelope(ChartEnvelope envelope);
    const ChartEnvelope& Envelope() const { return envelope_; }

    // Zoom.
    int ZoomMode() const { return zoomMode_; }
    void SetZoomMode(int mode);
    void ResetZoomMode();
    double ZoomXMin() const { return deviceZoom_.xMin; }
    double ZoomXMax() const { return deviceZoom_.xMax; }
    double ZoomYMin() const { return deviceZoom_.yMin; }
    double ZoomYMax() const { return deviceZoom_.yMax; }
    void SetZoomXMin(double v);
    void SetZoomXMax(double v);
    void SetZoomYMin(double v);
    void SetZoomYMax(double v);
    const ZoomRect& DeviceZoom() const { return deviceZoom_; }

    void ApplyZoom(const ZoomRect& rect);
    void FitZoom(bool curves, bool windows);
    void ZoomToActiveWindow();
    // The rectangles the two zoom rules would apply (for owners and tests).
    ZoomRect FitZoomRect(bool curves, bool windows) const;
    ZoomRect ActiveWindowZoomRect() const;

    // Windows: the setters and getters act on the active window.
    int ActiveWindow() const { return activeWindow_; }
    void SelectWindow(int n);
    void ClearWindows();
    int WindowStyle() const;
    double WindowX1() const;
    double WindowX2() const;
    double WindowY1() const;
    double WindowY2() const;
    int WindowEntry() const;
    int WindowExit() const;
    int WindowDirection() const;
    void SetWindowStyle(int v);
    void SetWindowX1(double v);
    void SetWindowX2(double v);
    void SetWindowY1(double v);
    void SetWindowY2(double v);
    void SetWindowEntry(int v);
    void SetWindowExit(int v);
    void SetWindowDirection(int v);
    const ChartWindow& Window(int n) const { return windows_[static_cast<size_t>(n - 1)]; }

    // Switch points: the setters act on the selected point.
    void ClearSwitchPoints();
    void SelectSwitchPoint(int j);
    int SelectedSwitchPoint() const { return switchSelector_; }
    void SetSwitchPointKind(int kind);
    void SetSwitchPointX(double x);
    void SetSwitchPointY(double y);
    const ChartSwitchPoint& SwitchPoint(int j) const {
        return switchPoints_[static_cast<size_t>(j - 1)];
    }

    // Measuring.
    ValuePoint CursorPosition() const { return cursor_; }
    ValuePoint ReferencePoint() const { return reference_; }
    void SetReferencePoint(double x, double y);
    bool CrosshairVisible() const { return crosshair_; }
    void SetCrosshairVisible(bool visible);

    // Tools.
    ChartTool Tool() const { return tool_; }
    void SetTool(ChartTool tool);
    bool Dragging() const { return dragging_; }

    uint32_t PendingChanges() const { return changes_; }
    void Update();
    std::function<void(uint32_t changes)> OnChange;

    // ChartEvents.
    void ChartMouseDown(MouseButton button, ShiftState shift, int x, int y) override;
    void ChartMouseMove(ShiftState shift, int x, int y) override;
    void ChartMouseUp(MouseButton button, ShiftState shift, int x, int y) override;
    void ChartAfterDraw(ChartCanvas& canvas) override;

  private:
    ChartWindow* Active();
    const ChartWindow* Active() const;
    template <typename T>
    void SetWindowField(T ChartWindow::*field, T value, uint32_t flag, bool drawn);
    void SetZoomLimit(double ZoomRect::*field, double value, uint32_t flag);
    ValuePoint ValueAt(int x, int y) const;
    void UpdateCursorShape();
    void ZoomClick(int x, int y);
    void DrawWindow(ChartCanvas& canvas, int number, const ChartWindow& window,
                    const PixelRect& plot) const;
    void DrawSwitchPoints(ChartCanvas& canvas) const;

    Chart& chart_;
    ChartTool tool_ = ChartTool::None;
    int zoomMode_ = zoom_mode::Device;
    ZoomRect deviceZoom_{0.0, 4096.0, 0.0, 4096.0};
    AxisRange savedBottom_;
    AxisRange savedLeft_;
    bool dragging_ = false;
    bool panning_ = false;
    ShiftState pressShift_;
    PixelPoint pressPixel_;
    PixelPoint currentPixel_;
    ValuePoint cursor_;
    ValuePoint reference_;
    bool crosshair_ = false;
    uint32_t changes_ = chart_change::Initial;
    int activeWindow_ = 0;
    std::array<ChartWindow, kWindowCount> windows_{};
    int switchSelector_ = 1;
    std::array<ChartSwitchPoint, kSwitchPointCount> switchPoints_{};
    int colorScheme_ = 1;
    CurveColors settingsColors_;
    bool allPoints_ = false;
    bool connectingLine_ = true;
    std::vector<int> curveCodes_;  // result code stored with each curve by PrepareCurve
    ChartEnvelope envelope_;
};

}  // namespace scopra
