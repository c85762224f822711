/*
 * Tests for TChartData, which keeps the chart's settings, windows, switch points and tool state
 * and drives a FakeChart. Setters only gather change bits and act on the active window; Update
 * swaps reversed limits with a beep, re-zooms and hands all pending bits to OnChange in one call.
 * The mouse handlers turn pixels into values through the fake's axes and then zoom, pan or measure
 * according to the tool. ChartAfterDraw draws windows, switch points, the zoom rectangle and the
 * crosshair onto a RecordingCanvas, whose operations are matched as strings.
 */
#include "chart/chart_data.h"

#include <gtest/gtest.h>

#include "chart/chart_colors.h"
#include "fake_chart.h"

namespace scopra {
namespace {

using namespace chart_change;
using test::FakeChart;
using test::RecordingCanvas;

// Axes of 600 x 400 units over the fake's 600 x 400 pixel plot: value (x, y) lies at pixel
// (100 + x, 450 - y).
class ChartDataTest : public ::testing::Test {
  protected:
    // Update is called before the axes are set, because the first Update applies the device zoom
    // 0..4096 and would otherwise undo the 1:1 mapping; clearing reported leaves each test only
    // its own changes.
    void SetUp() override {
        data.OnChange = [this](uint32_t c) { reported.push_back(c); };
        data.Update();  // the initial change set
        reported.clear();
        chart.bottom = {0, 600};
        chart.left = {0, 400};
    }
    static constexpr int Px(double x) { return 100 + static_cast<int>(x); }
    static constexpr int Py(double y) { return 450 - static_cast<int>(y); }
    // A zero displacement sends no move at all, so the press and release count as a click at one
    // point.
    void Click(MouseButton b, ShiftState s, int x, int y, int dx = 0, int dy = 0) {
        data.ChartMouseDown(b, s, x, y);
        if (dx != 0 || dy != 0) {
            data.ChartMouseMove(s, x + dx, y + dy);
        }
        data.ChartMouseUp(b, s, x + dx, y + dy);
    }
    // SelectWindow comes first because every window setter acts on the active window only.
    void DefineWindow(int n, int style, double x1, double x2, double y1, double y2) {
        data.SelectWindow(n);
        data.SetWindowStyle(style);
        data.SetWindowX1(x1);
        data.SetWindowX2(x2);
        data.SetWindowY1(y1);
        data.SetWindowY2(y2);
    }

    FakeChart chart;
    TChartData data{chart};
    std::vector<uint32_t> reported;
};

// 0xFFFF is bits 0 to 15; the constructor also makes the data the fake's mouse and draw handler.
TEST_F(ChartDataTest, FirstUpdateReportsBitsZeroToFifteenThenOnlyNewChanges) {
    FakeChart other;
    TChartData fresh(other);
    std::vector<uint32_t> seen;
    fresh.OnChange = [&](uint32_t c) { seen.push_back(c); };
    fresh.Update();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 0xFFFFu);
    fresh.Update();
    EXPECT_EQ(seen.size(), 1u) << "an empty change set calls no handler";
    EXPECT_EQ(other.handler, &fresh);
    EXPECT_EQ(other.bottom, (AxisRange{0, 4096}));
}

TEST_F(ChartDataTest, UnchangedZoomLimitCausesNoFlagAndNoRezoom) {
    data.SetZoomXMin(0.0);  // the stored default
    const int sets = chart.axisSets;
    data.Update();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(chart.axisSets, sets);

    data.SetZoomXMin(5.0);
    // In the default zoom mode a changed limit also sets RezoomPending, which Update turns into
    // bottom 5..4096.
    EXPECT_EQ(data.PendingChanges(), ZoomXMinChanged | RezoomPending);
    data.Update();
    EXPECT_EQ(chart.bottom, (AxisRange{5, 4096}));

    // Outside zoom mode 0 a limit is recorded but does not re-zoom.
    data.SetZoomMode(zoom_mode::Curves);
    data.Update();
    data.SetZoomXMax(100.0);
    EXPECT_EQ(data.PendingChanges(), ZoomXMaxChanged);
}

TEST_F(ChartDataTest, UnchangedWindowAndToolSettersCauseNoFlag) {
    DefineWindow(1, 1, 10, 20, 30, 40);
    data.Update();
    reported.clear();
    data.SetWindowStyle(1);
    data.SetWindowX1(10);
    data.SetWindowDirection(0);
    data.SetWindowEntry(0);
    data.SetTool(ChartTool::None);
    // Window 1 is already active, so selecting it again flags nothing either.
    data.SelectWindow(1);
    EXPECT_EQ(data.PendingChanges(), 0u);
}

// X is given reversed and Y in order, so Update swaps X alone, reports both X bits in one call and
// beeps once.
TEST_F(ChartDataTest, ReversedDeviceZoomIsSwappedWithFlagsAndBeep) {
    data.SetZoomXMin(100);
    data.SetZoomXMax(10);
    data.SetZoomYMin(1);
    data.SetZoomYMax(2);
    data.Update();
    EXPECT_EQ(data.ZoomXMin(), 10);
    EXPECT_EQ(data.ZoomXMax(), 100);
    EXPECT_EQ(chart.beeps, 1);
    EXPECT_EQ(chart.bottom, (AxisRange{10, 100}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0] & ZoomXMinChanged);
    EXPECT_TRUE(reported[0] & ZoomXMaxChanged);
}

// Window 4 has style 2 and swaps only Y, which is one beep; window 5 has style 1 and swaps X and
// Y, so the beeps go from 1 to 3, one per axis.
TEST_F(ChartDataTest, HysteresisWindowSwapsOnlyItsYValues) {
    DefineWindow(4, 2, 50, 20, 90, 10);
    data.Update();
    EXPECT_EQ(data.WindowX1(), 50) << "X of a hysteresis window is never swapped";
    EXPECT_EQ(data.WindowX2(), 20);
    EXPECT_EQ(data.WindowY1(), 10);
    EXPECT_EQ(data.WindowY2(), 90);
    EXPECT_EQ(chart.beeps, 1);

    DefineWindow(5, 1, 50, 20, 90, 10);
    data.Update();
    EXPECT_EQ(data.WindowX1(), 20);
    EXPECT_EQ(data.WindowY1(), 10);
    EXPECT_EQ(chart.beeps, 3);
}

// X 0..100 gains a tenth of 10 on each side, giving -10..110; Y 0..50 gains 5, giving -5..55.
TEST_F(ChartDataTest, FitZoomAddsATenthAndRoundsToNiceSteps) {
    data.AddCurve();
    data.AddPoint(0, 0, 0);
    data.AddPoint(0, 100, 50);
    data.FitZoom(true, false);
    EXPECT_EQ(chart.bottom, (AxisRange{-10, 110}));
    EXPECT_EQ(chart.left, (AxisRange{-5, 55}));

    // Range 97 lies high in its decade (step 1): 106.7 rounds to 107, -9.7 to -10.
    data.ClearCurves(true);
    data.AddPoint(0, 0, 0);
    data.AddPoint(0, 97, 50);
    data.FitZoom(true, false);
    EXPECT_DOUBLE_EQ(chart.bottom.min, -10);
    EXPECT_DOUBLE_EQ(chart.bottom.max, 107);
}

// One curve with no points fits to the degenerate range 0..0 on both axes.
TEST_F(ChartDataTest, FitZoomWithOnlyAnEmptyCurveGivesZeroToZero) {
    data.AddCurve();
    data.FitZoom(true, true);
    EXPECT_EQ(chart.bottom, (AxisRange{0, 0}));
    EXPECT_EQ(chart.left, (AxisRange{0, 0}));
}

// With no curve at all the device zoom 0..4096 stays.
TEST_F(ChartDataTest, FitZoomWithoutAnyCurveKeepsTheDeviceZoom) {
    data.FitZoom(true, false);
    EXPECT_EQ(chart.bottom, (AxisRange{0, 4096}));
    EXPECT_EQ(chart.left, (AxisRange{0, 4096}));
}

// With windows taken in, X spans -100..300 from the style 3 window, so a margin of 40 gives
// -140..340; Y spans -100..200 from the style 2 window, so 30 gives -130..230. The style 0 window
// and the other axis of each window are ignored.
TEST_F(ChartDataTest, FitZoomTakesWindowsByStyle) {
    data.AddCurve();
    data.AddPoint(0, 0, 0);
    data.AddPoint(0, 100, 100);
    DefineWindow(1, 2, -500, 900, -100, 200);  // hysteresis: Y only
    DefineWindow(2, 3, -100, 300, -900, 900);  // gradient: X only
    DefineWindow(3, 0, -9000, 9000, -9000, 9000);
    const ZoomRect r = data.FitZoomRect(true, true);
    // X -100..300 (range 400, step 10) and Y -100..200 (range 300, step 10).
    EXPECT_EQ(r, (ZoomRect{-140, 340, -130, 230}));
    EXPECT_EQ(data.FitZoomRect(true, false), (ZoomRect{-10, 110, -10, 110}));
}

// Style 1 adds a tenth to both axes (10..20 becomes 9..21, 100..200 becomes 90..210); style 2
// keeps X and style 3 keeps Y at the device zoom 1..2 and 3..4.
TEST_F(ChartDataTest, ZoomToActiveWindowByStyle) {
    data.SetZoomXMin(1);
    data.SetZoomXMax(2);
    data.SetZoomYMin(3);
    data.SetZoomYMax(4);
    struct Case {
        int style;
        double x1, x2, y1, y2;
        ZoomRect expected;
    };
    const Case cases[] = {
        {1, 10, 20, 100, 200, {9, 21, 90, 210}},
        {2, 10, 20, 100, 200, {1, 2, 90, 210}},
        {3, 10, 20, 100, 200, {9, 21, 3, 4}},
        {2, 10, 10, 100, 200, {1, 2, 3, 4}},  // dx is 0: the device zoom
        {3, 10, 20, 100, 100, {1, 2, 3, 4}},  // dy is 0
        {0, 10, 20, 100, 200, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        DefineWindow(1, c.style, c.x1, c.x2, c.y1, c.y2);
        EXPECT_EQ(data.ActiveWindowZoomRect(), c.expected) << "style " << c.style;
    }
    // Window 0 means no active window, which falls back to the device zoom.
    data.SelectWindow(0);
    EXPECT_EQ(data.ActiveWindowZoomRect(), (ZoomRect{1, 2, 3, 4}));
}

// In this mode the axes follow the active window: with none selected they keep the device zoom,
// and selecting window 2 sets RezoomPending.
TEST_F(ChartDataTest, ZoomModeThreeFollowsTheActiveWindow) {
    DefineWindow(2, 1, 10, 20, 100, 200);
    data.SelectWindow(0);
    data.SetZoomMode(zoom_mode::ActiveWindow);
    data.Update();
    EXPECT_EQ(chart.bottom, (AxisRange{0, 4096}));
    data.SelectWindow(2);
    EXPECT_TRUE(data.PendingChanges() & RezoomPending);
    data.Update();
    EXPECT_EQ(chart.bottom, (AxisRange{9, 21}));
}

// Windows 1 and 2 differ only in X2, so switching between them flags just that field beside the
// active window and a repaint.
TEST_F(ChartDataTest, SelectWindowReducesModuloElevenAndFlagsDifferences) {
    DefineWindow(1, 1, 10, 20, 30, 40);
    DefineWindow(2, 1, 10, 25, 30, 40);
    data.SelectWindow(1);
    data.Update();
    data.SelectWindow(13);  // 13 mod 11 = 2
    EXPECT_EQ(data.ActiveWindow(), 2);
    EXPECT_EQ(data.PendingChanges(), ActiveWindowChanged | WindowX2Changed | RepaintPending);
    data.Update();
    data.SelectWindow(0);
    // 0x7F80 is bits 7 to 14, every window field.
    EXPECT_EQ(data.PendingChanges() & 0x7F80u, 0x7F80u) << "from or to no window: all flags";
    // Eleven slots 0..10, so -1 wraps to 10; window 10 is undefined here and reads style 0.
    data.SelectWindow(-1);
    EXPECT_EQ(data.ActiveWindow(), 10);
    EXPECT_EQ(data.WindowStyle(), 0);
}

TEST_F(ChartDataTest, WithoutActiveWindowSettersDoNothingAndGettersGiveZero) {
    data.SelectWindow(0);
    data.Update();
    data.SetWindowStyle(1);
    data.SetWindowX1(5);
    EXPECT_EQ(data.PendingChanges(), 0u);
    EXPECT_EQ(data.WindowStyle(), 0);
    EXPECT_EQ(data.WindowX1(), 0);
}

// X1 and Y1 are already zero, so clearing flags only style, X2 and Y2.
TEST_F(ChartDataTest, ClearWindowsFlagsTheNonZeroFieldsOfTheActiveWindow) {
    DefineWindow(3, 1, 0, 20, 0, 30);
    data.Update();
    data.ClearWindows();
    EXPECT_EQ(data.PendingChanges(), WindowStyleChanged | WindowX2Changed | WindowY2Changed);
    EXPECT_EQ(data.Window(3).style, 0);
}

// One modifier state with the axes and the zoom percents the fake is expected to record after a
// click at value (100, 100).
struct ZoomClickCase {
    const char* name;
    ShiftState shift;
    AxisRange bottom;
    AxisRange left;
    std::vector<double> percents;
};

// The plain click narrows the 600 and 400 spans by a fifth to 480 and 320, centred on 100; alt
// widens them by a fifth to 720 and 480; ctrl only centres them, keeping 600 and 400 and recording
// no percent.
TEST_F(ChartDataTest, ZoomToolClicksZoomInOutOrOnlyCentre) {
    ShiftState alt;
    alt.alt = true;
    ShiftState ctrl;
    ctrl.ctrl = true;
    ShiftState both = alt;
    both.ctrl = true;
    const ZoomClickCase cases[] = {
        {"plain", {}, {-140, 340}, {-60, 260}, {110}},
        {"alt", alt, {-260, 460}, {-140, 340}, {90}},
        {"ctrl", ctrl, {-200, 400}, {-100, 300}, {}},
        {"ctrl+alt", both, {-200, 400}, {-100, 300}, {}},
    };
    data.SetTool(ChartTool::Zoom);
    for (const ZoomClickCase& c : cases) {
        chart.bottom = {0, 600};
        chart.left = {0, 400};
        chart.zoomPercents.clear();
        Click(MouseButton::Left, c.shift, Px(100), Py(100));
        EXPECT_EQ(chart.bottom, c.bottom) << c.name;
        EXPECT_EQ(chart.left, c.left) << c.name;
        EXPECT_EQ(chart.zoomPercents, c.percents) << c.name;
        EXPECT_EQ(data.CursorPosition(), (ValuePoint{100, 100})) << c.name;
    }
}

// Up to 2 pixels of movement on each axis still count as a click; 3 pixels in X zoom to the
// rectangle 100..103, which has no height because Y did not move.
TEST_F(ChartDataTest, TwoPixelsIsAClickThreeStartsARectangleZoom) {
    data.SetTool(ChartTool::Zoom);
    Click(MouseButton::Left, {}, Px(100), Py(100), 2, -2);
    EXPECT_EQ(chart.zoomPercents, std::vector<double>{110});

    chart.bottom = {0, 600};
    chart.left = {0, 400};
    chart.zoomPercents.clear();
    Click(MouseButton::Left, {}, Px(100), Py(100), 3, 0);
    EXPECT_TRUE(chart.zoomPercents.empty());
    EXPECT_EQ(chart.bottom, (AxisRange{100, 103}));
    EXPECT_EQ(chart.left, (AxisRange{100, 100}));

    // A drag up and to the left is normalised.
    chart.bottom = {0, 600};
    chart.left = {0, 400};
    // The end pixel Py(100) - 150 reads value 250, and the rectangle is ordered to 100..300 by
    // 100..250.
    Click(MouseButton::Left, {}, Px(300), Py(100), -200, -150);
    EXPECT_EQ(chart.bottom, (AxisRange{100, 300}));
    EXPECT_EQ(chart.left, (AxisRange{100, 250}));
}

TEST_F(ChartDataTest, AltDragZoomsOutInsteadOfRectangle) {
    data.SetTool(ChartTool::Zoom);
    ShiftState alt;
    alt.alt = true;
    // Even a 50-pixel drag with alt zooms out by 90 percent instead of zooming to a rectangle.
    Click(MouseButton::Left, alt, Px(100), Py(100), 50, 0);
    EXPECT_EQ(chart.zoomPercents, std::vector<double>{90});
}

// Each move is measured from the press: 30 pixels right and 10 up shift the axes by -30 and -10,
// so the value under the pointer stays put; the next move to (150, 100) gives -50 and 0.
TEST_F(ChartDataTest, RightDragPansSoTheCurveFollowsThePointer) {
    data.SetTool(ChartTool::Zoom);
    data.ChartMouseDown(MouseButton::Right, {}, Px(100), Py(100));
    EXPECT_EQ(chart.cursor, ChartCursor::Pan);
    data.ChartMouseMove({}, Px(130), Py(110));
    EXPECT_EQ(chart.bottom, (AxisRange{-30, 570}));
    EXPECT_EQ(chart.left, (AxisRange{-10, 390}));
    data.ChartMouseMove({}, Px(150), Py(100));
    EXPECT_EQ(chart.bottom, (AxisRange{-50, 550}));
    EXPECT_EQ(chart.left, (AxisRange{0, 400}));
    data.ChartMouseUp(MouseButton::Right, {}, Px(150), Py(100));
    EXPECT_TRUE(chart.zoomPercents.empty()) << "releasing a pan does nothing more";
    EXPECT_EQ(chart.bottom, (AxisRange{-50, 550}));
    EXPECT_EQ(chart.cursor, ChartCursor::Zoom);
}

// A right click toggles the crosshair and moves the reference point to the clicked value; the
// second click hides the crosshair again.
TEST_F(ChartDataTest, MeasureToolRightClickTogglesCrosshairAndMovesReference) {
    data.SetTool(ChartTool::Measure);
    data.Update();
    reported.clear();
    Click(MouseButton::Right, {}, Px(120), Py(80));
    EXPECT_TRUE(data.CrosshairVisible());
    EXPECT_EQ(data.ReferencePoint(), (ValuePoint{120, 80}));
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(reported.back() & MeasureChanged);
    EXPECT_TRUE(reported.back() & RepaintPending);
    Click(MouseButton::Right, {}, Px(10), Py(10));
    EXPECT_FALSE(data.CrosshairVisible());
}

// A left click moves the reference point, but a repaint is asked for only while the crosshair is
// shown.
TEST_F(ChartDataTest, MeasureToolLeftClickRepaintsOnlyWithCrosshair) {
    data.SetTool(ChartTool::Measure);
    data.Update();
    reported.clear();
    Click(MouseButton::Left, {}, Px(30), Py(40));
    EXPECT_EQ(data.ReferencePoint(), (ValuePoint{30, 40}));
    EXPECT_EQ(reported.back(), MeasureChanged);
    data.SetCrosshairVisible(true);
    data.Update();
    Click(MouseButton::Left, {}, Px(31), Py(41));
    EXPECT_EQ(reported.back(), MeasureChanged | RepaintPending);
    // A plain move only reports the cursor position.
    data.ChartMouseMove({}, Px(200), Py(300));
    EXPECT_EQ(reported.back(), MeasureChanged);
    EXPECT_EQ(data.CursorPosition(), (ValuePoint{200, 300}));
}

// Without a tool neither button changes the axes, the reference point or the crosshair.
TEST_F(ChartDataTest, WithoutToolTheMouseOnlyRecords) {
    Click(MouseButton::Left, {}, Px(100), Py(100));
    Click(MouseButton::Right, {}, Px(100), Py(100), 40, 40);
    EXPECT_EQ(chart.bottom, (AxisRange{0, 600}));
    EXPECT_EQ(data.ReferencePoint(), (ValuePoint{0, 0}));
    EXPECT_FALSE(data.CrosshairVisible());
}

// SetTool drops the drag at once, so a later release from the old drag zooms nothing.
TEST_F(ChartDataTest, SetToolEndsADrag) {
    data.SetTool(ChartTool::Zoom);
    data.ChartMouseDown(MouseButton::Left, {}, Px(10), Py(10));
    EXPECT_TRUE(data.Dragging());
    data.SetTool(ChartTool::Measure);
    EXPECT_FALSE(data.Dragging());
    EXPECT_TRUE(data.PendingChanges() & ToolChanged);
    data.ChartMouseUp(MouseButton::Left, {}, Px(300), Py(300));
    EXPECT_EQ(chart.bottom, (AxisRange{0, 600})) << "no zoom from a drag that was ended";
}

// Result code 0 takes the first settings colour and 7 the second; schemes 2 and 5 replace them
// with fixed colours.
TEST_F(ChartDataTest, CurveColoursFollowResultCodeAndScheme) {
    data.SetSettingsColors({0x111111, 0x222222});
    data.ClearCurves(true);
    data.AddPoint(0, 1, 1);
    data.PrepareCurve(0, 0);
    EXPECT_EQ(chart.curves[0].color, 0x111111u);
    EXPECT_TRUE(chart.curves[0].points.empty()) << "PrepareCurve empties the curve";
    data.PrepareCurve(0, 7);
    EXPECT_EQ(chart.curves[0].color, 0x222222u);
    data.PrepareCurve(0, -1);
    EXPECT_EQ(chart.curves[0].color, 0x222222u) << "other codes leave the colour";
    data.SetColorScheme(2);
    data.PrepareCurve(0, 0);
    EXPECT_EQ(chart.curves[0].color, 0xA0A0A0u);
    data.PrepareCurve(0, 1);
    EXPECT_EQ(chart.curves[0].color, 0xD0D0D0u);
    data.SetColorScheme(5);
    data.PrepareCurve(0, 0);
    EXPECT_EQ(chart.curves[0].color, 0u);
}

// ClearCurves(false) leaves no curves, so AddCurve returns 1 and then 2, and each curve keeps the
// line style and point setting in force when it was added.
TEST_F(ChartDataTest, AddCurveFollowsLineStyleAndAllPoints) {
    data.ClearCurves(false);
    EXPECT_EQ(data.AddCurve(), 1);
    data.SetConnectingLine(false);
    data.SetAllPoints(true);
    EXPECT_EQ(data.AddCurve(), 2);
    EXPECT_EQ(chart.curves[0].kind, CurveKind::Line);
    EXPECT_FALSE(chart.curves[0].allPoints);
    EXPECT_EQ(chart.curves[1].kind, CurveKind::Markers);
    EXPECT_TRUE(chart.curves[1].allPoints);
}

// Window 10 is drawn although window 0 is active: X 100..200 lies at pixels 200..300, at y = 294,
// with short ticks at its left end and the label 10 at 308; drawing starts by clipping to the plot
// 100,50 to 700,450.
TEST_F(ChartDataTest, GradientBarOfWindowTenLies156PixelsAbovePlotBottom) {
    DefineWindow(10, 3, 100, 200, 0, 0);
    data.SelectWindow(0);
    RecordingCanvas canvas;
    data.ChartAfterDraw(canvas);
    const int y = 450 - 16 - 140;
    EXPECT_TRUE(canvas.Has("move 200," + std::to_string(y)));
    EXPECT_TRUE(canvas.Has("line 300," + std::to_string(y)));
    EXPECT_TRUE(canvas.Has("move 200," + std::to_string(y - 2)));
    EXPECT_TRUE(canvas.Has("line 200," + std::to_string(y + 3)));
    EXPECT_TRUE(canvas.Has("text 308," + std::to_string(y) + " 10"));
    EXPECT_EQ(canvas.ops.front(), "clip 100,50 700,450");
}

// Window 1 spans pixels 200..300 by 250..350 in the active green, and the hysteresis window is a
// vertical line at X1 = 300, pixel 400, running from the top to the bottom of the plot.
TEST_F(ChartDataTest, WindowsAreOutlinedWithMarksAndTheActiveOneHighlighted) {
    DefineWindow(1, 1, 100, 200, 100, 200);  // active, direction 0: arrow pointing right
    DefineWindow(2, 2, 300, 999, 0, 0);      // hysteresis: vertical line at X1
    data.SelectWindow(1);
    RecordingCanvas canvas;
    data.ChartAfterDraw(canvas);
    EXPECT_TRUE(canvas.Has("pen " + std::to_string(0x00AA00) + " 1"));
    EXPECT_TRUE(canvas.Has("move 200,250"));
    EXPECT_TRUE(canvas.Has("line 300,250"));
    EXPECT_TRUE(canvas.Has("line 300,350"));
    EXPECT_TRUE(canvas.Has("move 307,254")) << "arrow mark at (xb + 7, yt + 4)";
    EXPECT_TRUE(canvas.Has("font Small Fonts 6 bold " + std::to_string(0x00AA00)));
    EXPECT_TRUE(canvas.Has("move 400,50"));
    EXPECT_TRUE(canvas.Has("line 400,450"));
    EXPECT_TRUE(canvas.Has("pen 0 1"));
}

// Point 1 at value (100, 100) sits at pixel (200, 350), inside an ellipse from 195,345 to 206,356
// with an arrow up from its top; point 20 at (0, 0) gets an arrow down from pixel (100, 455).
TEST_F(ChartDataTest, SwitchPointsOfKindOneAndTwoAreDrawn) {
    data.SelectSwitchPoint(1);
    data.SetSwitchPointKind(1);
    data.SetSwitchPointX(100);
    data.SetSwitchPointY(100);
    data.SelectSwitchPoint(22);  // 22 mod 21 = 1: the same point
    EXPECT_EQ(data.SelectedSwitchPoint(), 1);
    data.SelectSwitchPoint(20);
    data.SetSwitchPointKind(2);
    data.SelectSwitchPoint(3);
    data.SetSwitchPointKind(5);  // not drawn
    RecordingCanvas canvas;
    data.ChartAfterDraw(canvas);
    EXPECT_TRUE(canvas.Has("ellipse 195,345 206,356"));
    EXPECT_TRUE(canvas.Has("arrow 200,345 200,335 7 11"));
    EXPECT_TRUE(canvas.Has("arrow 100,455 100,465 7 11"));
    int ellipses = 0;
    for (const auto& op : canvas.ops) {
        ellipses += op.rfind("ellipse", 0) == 0;
    }
    // Exactly two ellipses are expected for the two drawn points.
    EXPECT_EQ(ellipses, 2);
    data.ClearSwitchPoints();
    RecordingCanvas empty;
    data.ChartAfterDraw(empty);
    EXPECT_FALSE(empty.Has("ellipse 195,345 206,356"));
}

// The white rectangle is drawn only while the left drag lasts; the release zooms to it, so the
// axes are reset before the crosshair check.
TEST_F(ChartDataTest, ZoomRectangleFollowsALeftDragAndCrosshairSpansThePlot) {
    data.SetTool(ChartTool::Zoom);
    data.ChartMouseDown(MouseButton::Left, {}, 150, 100);
    data.ChartMouseMove({}, 250, 200);
    RecordingCanvas dragging;
    data.ChartAfterDraw(dragging);
    EXPECT_TRUE(dragging.Has("pen " + std::to_string(kChartWhite) + " 1"));
    EXPECT_TRUE(dragging.Has("line 250,200"));
    data.ChartMouseUp(MouseButton::Left, {}, 250, 200);
    RecordingCanvas after;
    data.ChartAfterDraw(after);
    EXPECT_FALSE(after.Has("pen " + std::to_string(kChartWhite) + " 1"));

    chart.bottom = {0, 600};
    chart.left = {0, 400};
    // The reference (50, 60) lies at pixel (150, 390), and the blue crosshair lines run across the
    // whole plot from 100 to 700 and from 50 to 450.
    data.SetReferencePoint(50, 60);
    data.SetCrosshairVisible(true);
    RecordingCanvas cross;
    data.ChartAfterDraw(cross);
    EXPECT_TRUE(cross.Has("pen " + std::to_string(kChartBlue) + " 1"));
    EXPECT_TRUE(cross.Has("move 100,390"));
    EXPECT_TRUE(cross.Has("line 700,390"));
    EXPECT_TRUE(cross.Has("move 150,50"));
    EXPECT_TRUE(cross.Has("line 150,450"));
}

// The handler changes the zoom mode while Update reports; that change is neither lost nor reported
// in the same call but stays pending.
TEST_F(ChartDataTest, ChangesMadeByTheHandlerStayPendingForTheNextUpdate) {
    data.OnChange = [this](uint32_t) {
        if (data.ZoomMode() != zoom_mode::Curves) {
            data.SetZoomMode(zoom_mode::Curves);
        }
    };
    data.SetTool(ChartTool::Zoom);
    data.Update();
    EXPECT_TRUE(data.PendingChanges() & ZoomModeChanged);
}

}  // namespace
}  // namespace scopra
