/*
 * Holds the state a chart is driven by: curves with their result codes, the device zoom limits and
 * zoom mode, the windows with one of them selected, the switch points, and the measuring tool.
 * Setters change that state and add bits from chart_change to `changes_`, among them RezoomPending
 * and RepaintPending; nothing reaches the chart's axes or display until Update runs. Update puts
 * reversed limits in order, applies the zoom of the current mode, repaints, and hands the
 * collected bits to OnChange. The constructor makes this object the chart's event handler, and the
 * destructor clears that again.
 */
#include "chart/chart_data.h"

#include <cmath>
#include <utility>

#include "chart/chart_colors.h"
#include "util/numbers.h"

namespace scopra {

using namespace chart_change;

namespace {

// Reduces n into 0 .. modulus - 1, also for negative numbers.
int Modulo(int n, int modulus) {
    // C++ `%` keeps the sign of `n`, so the modulus is added before reducing again. Example:
    // Modulo(-1, 5) gives -1 % 5 = -1, then (-1 + 5) % 5 = 4.
    return ((n % modulus) + modulus) % modulus;
}

}  // namespace

TChartData::TChartData(Chart& chart) : chart_(chart) {
    // The chart starts with the device zoom limits on its axes.
    chart_.SetBottomAxis(deviceZoom_.xMin, deviceZoom_.xMax);
    chart_.SetLeftAxis(deviceZoom_.yMin, deviceZoom_.yMax);
    chart_.SetEventHandler(this);
    // Curves the chart already has get code -1 (no result), so `curveCodes_` lines up with the
    // chart's curves by index.
    curveCodes_.assign(static_cast<size_t>(chart_.CurveCount()), -1);
}

TChartData::~TChartData() {
    chart_.SetEventHandler(nullptr);
}

// ---- Curves ----

int TChartData::AddCurve() {
    // The new curve is drawn as a line or as markers, depending on `connectingLine_` at the time
    // it is added. The return value is the chart's curve count after the addition, while the other
    // curve methods take indexes from 0 to count - 1.
    chart_.AddCurve(connectingLine_ ? CurveKind::Line : CurveKind::Markers, allPoints_);
    curveCodes_.push_back(-1);
    return chart_.CurveCount();
}

void TChartData::ClearCurves(bool addNew) {
    chart_.RemoveAllCurves();
    curveCodes_.clear();
    // The envelope is reset only when it holds something, so the chart gets no extra SetEnvelope
    // call.
    if (!envelope_.Empty()) {
        SetEnvelope({});
    }
    if (addNew) {
        AddCurve();
    }
}

// An index outside the chart's curves is returned unchanged, with nothing cleared or recorded.
int TChartData::PrepareCurve(int curve, int resultCode) {
    if (curve < 0 || curve >= chart_.CurveCount()) {
        return curve;
    }
    chart_.ClearCurve(curve);
    // Grows `curveCodes_` with -1 entries when it is shorter than the chart's curve list.
    if (static_cast<size_t>(curve) >= curveCodes_.size()) {
        curveCodes_.resize(static_cast<size_t>(curve) + 1, -1);
    }
    curveCodes_[static_cast<size_t>(curve)] = resultCode;
    const CurveColors colors = SchemeCurveColors(colorScheme_, settingsColors_);
    // Code 0 takes the scheme's good colour and codes 1 to 7 its bad colour. Any other code leaves
    // the curve's colour as it was. Example: scheme 2 with code 3 gives the second grey.
    if (resultCode == 0) {
        chart_.SetCurveColor(curve, colors.good);
    } else if (resultCode >= 1 && resultCode <= 7) {
        chart_.SetCurveColor(curve, colors.bad);
    }
    return curve;
}

int TChartData::CurveResultCode(int curve) const {
    // -1 for an index with no recorded code.
    if (curve < 0 || static_cast<size_t>(curve) >= curveCodes_.size()) {
        return -1;
    }
    return curveCodes_[static_cast<size_t>(curve)];
}

void TChartData::AddPoints(int curve, std::span<const ValuePoint> points) {
    // Points for an index outside the chart's curves are dropped without notice.
    if (curve >= 0 && curve < chart_.CurveCount()) {
        chart_.AddCurvePoints(curve, points);
    }
}

void TChartData::AddPoint(int curve, double x, double y) {
    if (curve >= 0 && curve < chart_.CurveCount()) {
        chart_.AddCurvePoint(curve, x, y);
    }
}

void TChartData::SetEnvelope(ChartEnvelope envelope) {
    // A copy is kept here so that ClearCurves can tell whether an envelope is set.
    envelope_ = std::move(envelope);
    chart_.SetEnvelope(envelope_);
}

// ---- Zoom ----

void TChartData::SetZoomMode(int mode) {
    // The mode is not checked. A value that Update does not know leaves the axes as they are.
    zoomMode_ = mode;
    changes_ |= ZoomModeChanged | RezoomPending;
}

void TChartData::ResetZoomMode() {
    zoomMode_ = zoom_mode::Device;
    changes_ |= ZoomModeChanged | RezoomPending | RepaintPending;
}

// Setting the value a limit already has adds no bits. Reversed limits are accepted here and
// swapped by Update.
void TChartData::SetZoomLimit(double ZoomRect::*field, double value, uint32_t flag) {
    if (deviceZoom_.*field == value) {
        return;
    }
    deviceZoom_.*field = value;
    changes_ |= flag;
    // A rezoom is requested only in Device mode, the one mode in which these limits are the zoom
    // itself.
    if (zoomMode_ == zoom_mode::Device) {
        changes_ |= RezoomPending;
    }
}

void TChartData::SetZoomXMin(double v) {
    SetZoomLimit(&ZoomRect::xMin, v, ZoomXMinChanged);
}
void TChartData::SetZoomXMax(double v) {
    SetZoomLimit(&ZoomRect::xMax, v, ZoomXMaxChanged);
}
void TChartData::SetZoomYMin(double v) {
    SetZoomLimit(&ZoomRect::yMin, v, ZoomYMinChanged);
}
void TChartData::SetZoomYMax(double v) {
    SetZoomLimit(&ZoomRect::yMax, v, ZoomYMaxChanged);
}

void TChartData::ApplyZoom(const ZoomRect& rect) {
    // One call per axis sets both limits together, so a minimum never passes the maximum on
    // the way.
    chart_.SetBottomAxis(rect.xMin, rect.xMax);
    chart_.SetLeftAxis(rect.yMin, rect.yMax);
}

ZoomRect TChartData::FitZoomRect(bool curves, bool windows) const {
    // The limits start reversed, so the first value that is offered replaces them. An axis that
    // gets no values stays with min > max, which `fit` detects.
    double xMin = 9999.0, xMax = -9999.0, yMin = 9999.0, yMax = -9999.0;
    const auto lower = [](double& limit, double v) {
        if (v < limit) {
            limit = v;
        }
    };
    const auto raise = [](double& limit, double v) {
        if (v > limit) {
            limit = v;
        }
    };
    if (curves) {
        for (int i = 0; i < chart_.CurveCount(); ++i) {
            const CurveExtent e = chart_.CurveLimits(i);
            lower(xMin, e.xMin);
            raise(xMax, e.xMax);
            lower(yMin, e.yMin);
            raise(yMax, e.yMax);
        }
    }
    if (windows) {
        for (const ChartWindow& w : windows_) {
            // Style 0 adds nothing, style 2 adds only its Y range, style 3 adds only its X range,
            // and every other style adds both.
            switch (w.style) {
                case 0:
                    break;
                case 2:
                    lower(yMin, w.y1);
                    raise(yMax, w.y2);
                    break;
                case 3:
                    lower(xMin, w.x1);
                    raise(xMax, w.x2);
                    break;
                default:
                    lower(xMin, w.x1);
                    lower(yMin, w.y1);
                    raise(xMax, w.x2);
                    raise(yMax, w.y2);
                    break;
            }
        }
    }
    ZoomRect r;
    // An axis that nothing contributed to (no curve at all) keeps the protocol's own range
    // instead of turning upside down.
    const auto fit = [](double min, double max, double deviceMin, double deviceMax, double& outMin,
                        double& outMax) {
        if (min > max) {
            outMin = deviceMin;
            outMax = deviceMax;
            return;
        }
        // Adds a tenth of the range on each side before rounding. Example: x from 100 to 600 gives
        // range 500 and margin 50, so RoundToNiceStep(500, 50) and RoundToNiceStep(500, 650).
        const double range = std::fabs(max - min);
        const double margin = range / 10.0;
        outMin = RoundToNiceStep(range, min - margin);
        outMax = RoundToNiceStep(range, max + margin);
    };
    fit(xMin, xMax, deviceZoom_.xMin, deviceZoom_.xMax, r.xMin, r.xMax);
    fit(yMin, yMax, deviceZoom_.yMin, deviceZoom_.yMax, r.yMin, r.yMax);
    return r;
}

void TChartData::FitZoom(bool curves, bool windows) {
    ApplyZoom(FitZoomRect(curves, windows));
}

ZoomRect TChartData::ActiveWindowZoomRect() const {
    const ChartWindow* w = Active();
    // With no active window, or a window of style 0, the zoom is the device's.
    if (w == nullptr || w->style == 0) {
        return deviceZoom_;
    }
    const double dx = (w->x2 - w->x1) / 10.0;
    const double dy = (w->y2 - w->y1) / 10.0;
    // A window with zero width or zero height falls back to the device zoom, whichever axes its
    // style uses.
    if (dx == 0.0 || dy == 0.0) {
        return deviceZoom_;
    }
    ZoomRect r;
    // The window plus a tenth of its size on each side. Example: x1 = 10 and x2 = 60 give dx = 5
    // and the X range 5 to 65. Style 2 keeps the device's X range and style 3 keeps the device's Y
    // range.
    switch (w->style) {
        case 2:
            r = {deviceZoom_.xMin, deviceZoom_.xMax, w->y1 - dy, w->y2 + dy};
            break;
        case 3:
            r = {w->x1 - dx, w->x2 + dx, deviceZoom_.yMin, deviceZoom_.yMax};
            break;
        default:
            r = {w->x1 - dx, w->x2 + dx, w->y1 - dy, w->y2 + dy};
            break;
    }
    return r;
}

void TChartData::ZoomToActiveWindow() {
    ApplyZoom(ActiveWindowZoomRect());
}

// ---- Windows ----

ChartWindow* TChartData::Active() {
    // `activeWindow_` 0 means no window, and 1 to kWindowCount address `windows_[n - 1]`.
    return activeWindow_ > 0 ? &windows_[static_cast<size_t>(activeWindow_ - 1)] : nullptr;
}

const ChartWindow* TChartData::Active() const {
    return activeWindow_ > 0 ? &windows_[static_cast<size_t>(activeWindow_ - 1)] : nullptr;
}

void TChartData::SelectWindow(int n) {
    // Wraps any number into 0 .. kWindowCount, so -1 selects the last window and kWindowCount + 1
    // selects none. Selecting the window that is already active adds no bits.
    n = Modulo(n, kWindowCount + 1);
    if (n == activeWindow_) {
        return;
    }
    changes_ |= ActiveWindowChanged;
    // The getters report the active window's fields, so between two windows only the fields that
    // differ are flagged. To or from no window, all of them are flagged.
    if (activeWindow_ > 0 && n > 0) {
        const ChartWindow& a = windows_[static_cast<size_t>(activeWindow_ - 1)];
        const ChartWindow& b = windows_[static_cast<size_t>(n - 1)];
        if (a.style != b.style)
            changes_ |= WindowStyleChanged;
        if (a.x1 != b.x1)
            changes_ |= WindowX1Changed;
        if (a.x2 != b.x2)
            changes_ |= WindowX2Changed;
        if (a.y1 != b.y1)
            changes_ |= WindowY1Changed;
        if (a.y2 != b.y2)
            changes_ |= WindowY2Changed;
        if (a.entry != b.entry)
            changes_ |= WindowEntryChanged;
        if (a.exit != b.exit)
            changes_ |= WindowExitChanged;
        if (a.direction != b.direction)
            changes_ |= WindowDirectionChanged;
    } else {
        changes_ |= WindowStyleChanged | WindowX1Changed | WindowX2Changed | WindowY1Changed |
                    WindowY2Changed | WindowEntryChanged | WindowExitChanged |
                    WindowDirectionChanged;
    }
    activeWindow_ = n;
    if (zoomMode_ == zoom_mode::ActiveWindow) {
        changes_ |= RezoomPending;
    }
    changes_ |= RepaintPending;
}

void TChartData::ClearWindows() {
    // Flags each field of the active window that is not 0, since every getter returns 0 once the
    // windows are reset. `activeWindow_` stays as it is, and no rezoom or repaint is requested.
    if (const ChartWindow* w = Active()) {
        if (w->style != 0)
            changes_ |= WindowStyleChanged;
        if (w->x1 != 0.0)
            changes_ |= WindowX1Changed;
        if (w->x2 != 0.0)
            changes_ |= WindowX2Changed;
        if (w->y1 != 0.0)
            changes_ |= WindowY1Changed;
        if (w->y2 != 0.0)
            changes_ |= WindowY2Changed;
        if (w->entry != 0)
            changes_ |= WindowEntryChanged;
        if (w->exit != 0)
            changes_ |= WindowExitChanged;
        if (w->direction != 0)
            changes_ |= WindowDirectionChanged;
    }
    windows_.fill(ChartWindow{});
}

int TChartData::WindowStyle() const {
    // Each getter returns 0 when no window is active.
    return Active() ? Active()->style : 0;
}
double TChartData::WindowX1() const {
    return Active() ? Active()->x1 : 0.0;
}
double TChartData::WindowX2() const {
    return Active() ? Active()->x2 : 0.0;
}
double TChartData::WindowY1() const {
    return Active() ? Active()->y1 : 0.0;
}
double TChartData::WindowY2() const {
    return Active() ? Active()->y2 : 0.0;
}
int TChartData::WindowEntry() const {
    return Active() ? Active()->entry : 0;
}
int TChartData::WindowExit() const {
    return Active() ? Active()->exit : 0;
}
int TChartData::WindowDirection() const {
    return Active() ? Active()->direction : 0;
}

// `drawn`: the field shapes the drawing (and, for the limits, the zoom to the window).
template <typename T>
void TChartData::SetWindowField(T ChartWindow::*field, T value, uint32_t flag, bool drawn) {
    // With no active window the value is ignored, and an unchanged value adds no bits.
    ChartWindow* w = Active();
    if (w == nullptr || w->*field == value) {
        return;
    }
    w->*field = value;
    changes_ |= flag;
    if (drawn) {
        // The direction is drawn but takes no part in the zoom, so changing it only repaints.
        if (zoomMode_ == zoom_mode::ActiveWindow && flag != WindowDirectionChanged) {
            changes_ |= RezoomPending;
        }
        changes_ |= RepaintPending;
    }
}

void TChartData::SetWindowStyle(int v) {
    SetWindowField(&ChartWindow::style, v, WindowStyleChanged, true);
}
void TChartData::SetWindowX1(double v) {
    SetWindowField(&ChartWindow::x1, v, WindowX1Changed, true);
}
void TChartData::SetWindowX2(double v) {
    SetWindowField(&ChartWindow::x2, v, WindowX2Changed, true);
}
void TChartData::SetWindowY1(double v) {
    SetWindowField(&ChartWindow::y1, v, WindowY1Changed, true);
}
void TChartData::SetWindowY2(double v) {
    SetWindowField(&ChartWindow::y2, v, WindowY2Changed, true);
}
void TChartData::SetWindowEntry(int v) {
    SetWindowField(&ChartWindow::entry, v, WindowEntryChanged, false);
}
void TChartData::SetWindowExit(int v) {
    SetWindowField(&ChartWindow::exit, v, WindowExitChanged, false);
}
void TChartData::SetWindowDirection(int v) {
    SetWindowField(&ChartWindow::direction, v, WindowDirectionChanged, true);
}

// ---- Switch points ----

void TChartData::ClearSwitchPoints() {
    // Adds no change bits.
    switchPoints_.fill(ChartSwitchPoint{});
}

void TChartData::SelectSwitchPoint(int j) {
    // Wraps into 0 .. kSwitchPointCount, like SelectWindow.
    switchSelector_ = Modulo(j, kSwitchPointCount + 1);
}

// Selector 0 addresses no point.
void TChartData::SetSwitchPointKind(int kind) {
    if (switchSelector_ > 0) {
        switchPoints_[static_cast<size_t>(switchSelector_ - 1)].kind = kind;
    }
}
void TChartData::SetSwitchPointX(double x) {
    if (switchSelector_ > 0) {
        switchPoints_[static_cast<size_t>(switchSelector_ - 1)].x = x;
    }
}
void TChartData::SetSwitchPointY(double y) {
    if (switchSelector_ > 0) {
        switchPoints_[static_cast<size_t>(switchSelector_ - 1)].y = y;
    }
}

// ---- Measuring and tools ----

void TChartData::SetReferencePoint(double x, double y) {
    reference_ = {x, y};
    // Flags and repaints even when the point or the visibility is unchanged.
    changes_ |= MeasureChanged | RepaintPending;
}

void TChartData::SetCrosshairVisible(bool visible) {
    crosshair_ = visible;
    changes_ |= MeasureChanged | RepaintPending;
}

void TChartData::SetTool(ChartTool tool) {
    // Choosing the current tool does nothing. A different tool ends any drag or pan that is in
    // progress and sets the matching cursor.
    if (tool == tool_) {
        return;
    }
    tool_ = tool;
    changes_ |= ToolChanged | RepaintPending;
    dragging_ = false;
    panning_ = false;
    UpdateCursorShape();
}

void TChartData::UpdateCursorShape() {
    switch (tool_) {
        case ChartTool::Zoom:
            // The zoom tool shows the pan cursor while `panning_` is set.
            chart_.SetCursorShape(panning_ ? ChartCursor::Pan : ChartCursor::Zoom);
            break;
        case ChartTool::Measure:
            chart_.SetCursorShape(ChartCursor::Measure);
            break;
        case ChartTool::None:
            chart_.SetCursorShape(ChartCursor::Arrow);
            break;
    }
}

// ---- Update ----

void TChartData::Update() {
    // Reversed limits are swapped before the zoom is applied, so the chart always gets them in
    // order. Each swap flags both fields and beeps. Example: a device xMin of 500 with xMax 100
    // becomes 100 to 500.
    const auto swapIfReversed = [this](double& lo, double& hi, uint32_t flags) {
        if (lo > hi) {
            std::swap(lo, hi);
            changes_ |= flags;
            chart_.Beep();
        }
    };
    swapIfReversed(deviceZoom_.xMin, deviceZoom_.xMax, ZoomXMinChanged | ZoomXMaxChanged);
    swapIfReversed(deviceZoom_.yMin, deviceZoom_.yMax, ZoomYMinChanged | ZoomYMaxChanged);
    // Only the active window is checked, and only when its style is above 0.
    if (ChartWindow* w = Active(); w != nullptr && w->style > 0) {
        // A hysteresis window is a vertical line at X1: its X values have no order.
        if (w->style != 2) {
            swapIfReversed(w->x1, w->x2, WindowX1Changed | WindowX2Changed);
        }
        swapIfReversed(w->y1, w->y2, WindowY1Changed | WindowY2Changed);
    }
    // The pending zoom is applied before the repaint, so the repaint shows the new axes.
    if (changes_ & RezoomPending) {
        switch (zoomMode_) {
            case zoom_mode::Device:
                ApplyZoom(deviceZoom_);
                break;
            case zoom_mode::Curves:
                FitZoom(true, false);
                break;
            case zoom_mode::CurvesAndWindows:
                FitZoom(true, true);
                break;
            case zoom_mode::ActiveWindow:
                ZoomToActiveWindow();
                break;
            default:
                break;
        }
    }
    if (changes_ & RepaintPending) {
        chart_.Repaint();
    }
    // The set is emptied before the handler runs, so that changes the handler makes stay
    // pending for the next Update instead of being lost.
    const uint32_t reported = changes_;
    changes_ = 0;
    if (OnChange && reported != 0) {
        OnChange(reported);
    }
}

}  // namespace scopra
