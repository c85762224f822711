// The mouse rules of the zoom and measure tools.
#include <algorithm>
#include <cstdlib>

#include "chart/chart_data.h"

namespace scopra {

using namespace chart_change;

ValuePoint TChartData::ValueAt(int x, int y) const {
    return {chart_.PixelToX(x), chart_.PixelToY(y)};
}

void TChartData::ChartMouseDown(MouseButton button, ShiftState shift, int x, int y) {
    // Only the left and the right button have a meaning; a middle press does not start a
    // drag, so it cannot turn into a zoom.
    if (button != MouseButton::Left && button != MouseButton::Right) {
        return;
    }
    pressPixel_ = {x, y};
    currentPixel_ = {x, y};
    pressShift_ = shift;
    pressShift_.left = button == MouseButton::Left;
    pressShift_.right = button == MouseButton::Right;
    dragging_ = true;
    if (tool_ == ChartTool::Zoom && pressShift_.right) {
        savedBottom_ = chart_.BottomAxis();
        savedLeft_ = chart_.LeftAxis();
        panning_ = true;
        UpdateCursorShape();
    }
}

void TChartData::ChartMouseMove(ShiftState /*shift*/, int x, int y) {
    currentPixel_ = {x, y};
    switch (tool_) {
        case ChartTool::Zoom:
            cursor_ = ValueAt(x, y);
            if (dragging_ && pressShift_.right) {
                // Panning only translates, so a value difference is the same through the
                // current axes as through the saved ones.
                const ValuePoint press = ValueAt(pressPixel_.x, pressPixel_.y);
                const double dx = press.x - cursor_.x;
                const double dy = press.y - cursor_.y;
                chart_.SetBottomAxis(savedBottom_.min + dx, savedBottom_.max + dx);
                chart_.SetLeftAxis(savedLeft_.min + dy, savedLeft_.max + dy);
            } else if (dragging_ && pressShift_.left) {
                changes_ |= RepaintPending;
            }
            break;
        case ChartTool::Measure:
            cursor_ = ValueAt(x, y);
            break;
        case ChartTool::None:
            break;
    }
    changes_ |= MeasureChanged;
    Update();
}

void TChartData::ZoomClick(int x, int y) {
    cursor_ = ValueAt(x, y);
    const AxisRange bottom = chart_.BottomAxis();
    const AxisRange left = chart_.LeftAxis();
    const double halfWidth = (bottom.max - bottom.min) / 2.0;
    const double halfHeight = (left.max - left.min) / 2.0;
    chart_.SetBottomAxis(cursor_.x - halfWidth, cursor_.x + halfWidth);
    chart_.SetLeftAxis(cursor_.y - halfHeight, cursor_.y + halfHeight);
    // Ctrl only centres, and takes precedence over Alt.
    if (!pressShift_.ctrl) {
        chart_.ZoomPercent(pressShift_.alt ? 90.0 : 110.0);
    }
}

void TChartData::ChartMouseUp(MouseButton /*button*/, ShiftState /*shift*/, int x, int y) {
    if (!dragging_) {
        // A release without a press of ours (a middle button, or a press before the tool
        // changed) only reports the position.
        currentPixel_ = {x, y};
        changes_ |= MeasureChanged;
        Update();
        return;
    }
    dragging_ = false;
    currentPixel_ = {x, y};
    switch (tool_) {
        case ChartTool::Zoom: {
            if (pressShift_.right) {
                panning_ = false;
                UpdateCursorShape();
                break;
            }
            const bool click = std::abs(x - pressPixel_.x) <= kClickTolerance &&
                               std::abs(y - pressPixel_.y) <= kClickTolerance;
            if (click || pressShift_.alt) {
                ZoomClick(x, y);
            } else {
                const ValuePoint a = ValueAt(pressPixel_.x, pressPixel_.y);
                const ValuePoint b = ValueAt(x, y);
                ApplyZoom({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                           std::max(a.y, b.y)});
            }
            // The zoom rectangle disappears.
            changes_ |= RepaintPending;
            break;
        }
        case ChartTool::Measure:
            reference_ = ValueAt(x, y);
            if (pressShift_.right) {
                crosshair_ = !crosshair_;
                changes_ |= RepaintPending;
            } else if (crosshair_) {
                changes_ |= RepaintPending;
            }
            break;
        case ChartTool::None:
            break;
    }
    changes_ |= MeasureChanged;
    Update();
}

}  // namespace scopra
