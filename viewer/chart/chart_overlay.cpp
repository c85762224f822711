// What TChartData draws over the chart after each repaint: the evaluation windows, the
// switch points, the zoom rectangle and the crosshair.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "chart/chart_data.h"
#include "util/numbers.h"

namespace scopra {

namespace {

// Pixel positions far outside the plot (a window far beyond the zoomed range) are limited
// so that they stay representable; the lines drawn there are clipped anyway.
int ToPixel(double p) {
    // The value is clamped before lround so that the result fits in an int. NaN is handled first
    // because std::clamp passes NaN through, and lround gives no defined result for NaN.
    constexpr double kLimit = 1.0e7;
    if (std::isnan(p)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(p, -kLimit, kLimit)));
}

// Draws a path through points given as offsets from (x0, y0). The first offset only moves the pen,
// and each later offset draws a segment. The marks below begin and end on the same offset, so
// their outlines close. An empty list draws nothing.
void Polyline(ChartCanvas& canvas, int x0, int y0, std::initializer_list<PixelPoint> offsets) {
    bool first = true;
    for (const PixelPoint& o : offsets) {
        if (first) {
            canvas.MoveTo(x0 + o.x, y0 + o.y);
            first = false;
        } else {
            canvas.LineTo(x0 + o.x, y0 + o.y);
        }
    }
}

}  // namespace

void TChartData::DrawWindow(ChartCanvas& canvas, int number, const ChartWindow& w,
                            const PixelRect& plot) const {
    // X1 and X2 give the left and right edges. Y2 is mapped to the top edge yt and Y1 to the
    // bottom edge yb.
    int xa = ToPixel(chart_.XToPixel(w.x1));
    int xb = ToPixel(chart_.XToPixel(w.x2));
    int yt = ToPixel(chart_.YToPixel(w.y2));
    int yb = ToPixel(chart_.YToPixel(w.y1));
    if (w.style == 2) {
        // Hysteresis: a vertical line through the whole plot at X1.
        xb = xa;
        yt = plot.top;
        yb = plot.bottom;
    } else if (w.style == 3) {
        // Gradient: a horizontal bar; windows of higher numbers lie higher.
        yt = yb = plot.bottom - 16 - 14 * number;
    }
    // Style 3 draws only its bar, with end ticks from 2 pixels above to 3 below. Every other style
    // draws the rectangle's outline. For style 2 this outline collapses to the single vertical
    // line, because xa equals xb.
    if (w.style == 3) {
        canvas.MoveTo(xa, yt);
        canvas.LineTo(xb, yt);
        canvas.MoveTo(xa, yt - 2);
        canvas.LineTo(xa, yt + 3);
        canvas.MoveTo(xb, yt - 2);
        canvas.LineTo(xb, yt + 3);
    } else {
        canvas.MoveTo(xa, yt);
        canvas.LineTo(xb, yt);
        canvas.LineTo(xb, yb);
        canvas.LineTo(xa, yb);
        canvas.LineTo(xa, yt);
    }
    // Style 6 adds both diagonals and style 7 adds nothing. Styles 10 and 11 hang an arrowhead
    // below the top right corner, pointing up for 10 and down for 11. Any other style gets an
    // arrowhead right of that corner: pointing right for direction 0, pointing left for direction
    // 1, and no arrowhead for other directions.
    switch (w.style) {
        case 6:
            canvas.MoveTo(xa, yt);
            canvas.LineTo(xb, yb);
            canvas.MoveTo(xa, yb);
            canvas.LineTo(xb, yt);
            break;
        case 7:
            break;
        case 10:
            Polyline(canvas, xb, yt, {{0, 2}, {2, 7}, {0, 5}, {-2, 7}, {0, 2}});
            break;
        case 11:
            Polyline(canvas, xb, yt, {{0, 7}, {2, 2}, {0, 4}, {-2, 2}, {0, 7}});
            break;
        default:
            if (w.direction == 0) {
                Polyline(canvas, xb, yt, {{7, 4}, {2, 6}, {5, 4}, {2, 2}, {7, 4}});
            } else if (w.direction == 1) {
                Polyline(canvas, xb, yt, {{2, 4}, {7, 6}, {4, 4}, {7, 2}, {2, 4}});
            }
            break;
    }
    const ChartColor color = number == activeWindow_ ? chart_.HighlightColor() : kChartBlack;
    canvas.SetFont("Small Fonts", 6, true, color);
    // The number is written 8 pixels right of the right edge, at the height of the top edge.
    canvas.TextOut(xb + 8, yt, IntText(number));
}

void TChartData::DrawSwitchPoints(ChartCanvas& canvas) const {
    canvas.SetPen(kChartBlack, 1);
    for (const ChartSwitchPoint& p : switchPoints_) {
        // Only kinds 1 and 2 are drawn. Each is a circle 11 pixels wide around the point, with an
        // arrow from its rim 10 pixels outward: up for kind 1 and down for kind 2.
        if (p.kind != 1 && p.kind != 2) {
            continue;
        }
        const int x = ToPixel(chart_.XToPixel(p.x));
        const int y = ToPixel(chart_.YToPixel(p.y));
        canvas.Ellipse(x - 5, y - 5, x + 6, y + 6);
        if (p.kind == 1) {
            canvas.Arrow({x, y - 5}, {x, y - 15}, 7, 11);
        } else {
            canvas.Arrow({x, y + 5}, {x, y + 15}, 7, 11);
        }
    }
}

void TChartData::ChartAfterDraw(ChartCanvas& canvas) {
    const PixelRect plot = chart_.PlotRect();
    // Everything below is clipped to the plot and drawn in this order, so later items lie on top:
    // the windows, the switch points, the zoom rectangle and the crosshair.
    canvas.SetClipRect(plot);
    for (int n = 1; n <= kWindowCount; ++n) {
        const ChartWindow& w = windows_[static_cast<size_t>(n - 1)];
        // Windows whose style is 0 or less are skipped. The active window is drawn in the chart's
        // highlight colour.
        if (w.style <= 0) {
            continue;
        }
        const ChartColor color = n == activeWindow_ ? chart_.HighlightColor() : kChartBlack;
        canvas.SetPen(color, 1);
        DrawWindow(canvas, n, w, plot);
    }
    DrawSwitchPoints(canvas);
    // The white zoom rectangle appears only while the left button drags with the zoom tool. It
    // spans from the pixel where the button was pressed to the current pixel.
    if (tool_ == ChartTool::Zoom && dragging_ && pressShift_.left) {
        canvas.SetPen(kChartWhite, 1);
        canvas.MoveTo(pressPixel_.x, pressPixel_.y);
        canvas.LineTo(currentPixel_.x, pressPixel_.y);
        canvas.LineTo(currentPixel_.x, currentPixel_.y);
        canvas.LineTo(pressPixel_.x, currentPixel_.y);
        canvas.LineTo(pressPixel_.x, pressPixel_.y);
    }
    if (crosshair_) {
        // The crosshair crosses the whole plot through the reference point.
        const int x = ToPixel(chart_.XToPixel(reference_.x));
        const int y = ToPixel(chart_.YToPixel(reference_.y));
        canvas.SetPen(kChartBlue, 1);
        canvas.MoveTo(plot.left, y);
        canvas.LineTo(plot.right, y);
        canvas.MoveTo(x, plot.top);
        canvas.LineTo(x, plot.bottom);
    }
}

}  // namespace scopra
