// The page report: one protocol per page, its head with chart, numeric and switch-test
// results, and ten boxes with the evaluation windows and the plug-in results.
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "display/chart_data.h"
#include "display/chart_protocol.h"
#include "frame/ui_language.h"
#include "printing/page_content.h"
#include "printing/paper_rule.h"
#include "printing/report_bands.h"
#include "printing/report_canvas.h"
#include "printing/report_chart.h"
#include "printing/report_pictures.h"
#include "protocol/load_protocol.h"
#include "util/codepage.h"
#include "util/shorten_path.h"
#include "util/translate.h"

namespace scopra {
namespace {

// Chart placement in millimetres from the head band's origin, which Draw sets to (0, 0) before
// DrawHead. Each height here is only an upper bound: DrawHead cuts it to what fits above the line
// below the chart.
constexpr double kChartLeft = 89.429;
constexpr double kChartTop = 18.785;
constexpr double kChartWidth = 89.959;
constexpr double kChartHeightCompact = 63.500;
constexpr double kChartHeight = 96.838;
// The lines under the compact chart and under the head band, and the room the chart's
// drawing keeps from them.
constexpr double kCompactLineMm = 82.286;
constexpr double kHeadLineMm = 114.300;
constexpr double kChartClearanceMm = 0.8;

// Every text in PageContent is UTF-8, so fromStdString keeps its characters as they are.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Unpacks a 0x00BBGGRR shade with red in the low byte. For example, 0x0000FF gives pure red, and
// kShadeNio 0xD0D0D0 gives gray 208, 208, 208.
QColor Shade(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The numeric and switch-test rows share these tops so that they line up. Row 1 is at 83.344 mm
// and row 10 at 83.344 + 9 × 3.175 = 111.919 mm, just above the head line at 114.3 mm.
double RowTop(int n) {  // n = 1..10
    return 83.344 + (n - 1) * 3.175;
}

void DrawHead(ReportCanvas& c, const PageContent& page, ReportChart& chart) {
    const TextStyle text7{7};
    const TextStyle bold7{7, true};
    // The path, shortened until it fits its label (1170 screen pixels of the printer
    // canvas at the label's size are its 118 mm).
    const TextStyle pathStyle{8};
    // page.path is in the local 8-bit encoding. It goes through QString to UTF-8, because the
    // width callback below decodes its pieces as UTF-8.
    const QString fullPath = QString::fromLocal8Bit(page.path.c_str());
    const std::string shortened = ShortenPath(
        fullPath.toStdString(),
        [&](std::string_view t) {
            return c.TextWidthMm(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())),
                                 pathStyle);
        },
        118.004);
    // The label has the same width and style as the limit passed to ShortenPath, so the shortened
    // text fits without being clipped again.
    c.Label(2.117, 12.965, 118.004, 3.175, Q(shortened), pathStyle);

    // Result.
    c.Shape(1.058, 19.050, 44.979, 21.167, Shade(page.resultShade));
    c.Label(2.381, 22.490, 20.638, 5.165, TranslateQ("Ergebnis:"), {12, true});
    c.Label(23.283, 22.490, 21.167, 5.292, Q(page.totalText), {12, true});
    c.Label(2.381, 29.898, 20.638, 2.910, TranslateQ("Presmon:"), bold7);
    c.Label(23.283, 29.898, 21.167, 2.910, Q(page.deviceText), text7);
    c.Label(2.381, 34.131, 20.638, 2.910, TranslateQ("Plug-Ins:"), bold7);
    c.Label(23.283, 34.131, 21.167, 2.910, Q(page.pluginText), text7);

    // Identification.
    struct Row {
        double top;
        const char* caption;
        const std::string& value;
    };
    const Row ident[] = {
        {44.450, GermanText("Programm:"), page.program},
        {48.419, GermanText("Bauteil:"), page.component},
        {52.388, GermanText("Charge:"), page.batch},
        {56.356, GermanText("Teile-SN:"), page.serial},
        {60.325, GermanText("Anwender:"), page.user},
        {64.294, GermanText("PRESMON-SN:"), page.device},
        {68.263, GermanText("Bezeichnung:"), page.deviceName},
        {72.231, GermanText("Fehler-Code:"), page.errorCode},
        {76.200, GermanText("Prüfsumme:"), page.checksum},
    };
    for (const Row& row : ident) {
        c.Label(2.381, row.top, 20.638, 2.910, TranslateQ(row.caption), bold7);
        c.Label(23.283, row.top, 23.813, 2.910, Q(row.value), text7);
    }

    // Measurement.
    const std::string date = DateText(page.time).toStdString();
    const std::string time = TimeText(page.time).toStdString();
    const Row measure[] = {
        {18.785, GermanText("Datum:"), date},
        {22.754, GermanText("Uhrzeit:"), time},
        {26.723, GermanText("Messwerte:"), page.valueCount},
        {30.692, GermanText("Angefordert:"), page.transmitCount},
        {34.660, GermanText("Aufgezeichnet:"), page.recordedCount},
    };
    for (const Row& row : measure) {
        c.Label(47.625, row.top, 21.960, 2.910, TranslateQ(row.caption), bold7);
        c.Label(69.850, row.top, 19.050, 2.910, Q(row.value), text7);
    }
    // The value label is 5.821 mm high, twice a caption row. That room holds the two lines "x: …"
    // and "y: …" that PointText makes for each curve point.
    struct PointRow {
        double captionTop;
        double valueTop;
        const char* caption;
    };
    const PointRow points[] = {
        {42.333, 40.746, GermanText("Letzter Wert:")},
        {49.742, 48.419, GermanText("X-Maximum:")},
        {57.150, 55.827, GermanText("Y-Minimum:")},
        {64.558, 63.236, GermanText("Y-Maximum:")},
    };
    // k selects both the text in curvePoints and the picture DrawCurvePointPicture draws. The
    // order last, rightmost, lowest, highest therefore has to match the order of
    // PageContent.curvePoints.
    for (int k = 0; k < 4; ++k) {
        const PointRow& row = points[k];
        c.Label(47.625, row.captionTop, 15.875, 2.910, TranslateQ(row.caption), bold7);
        // The picture starts 0.7 mm above its caption so that the 4.233 mm icon sits level with
        // the 2.910 mm text line.
        c.Picture(64.294, row.captionTop - 0.7, 4.233, 4.233,
                  [k](QPainter& p, const QRectF& box) { DrawCurvePointPicture(p, box, k); });
        c.Label(69.850, row.valueTop, 19.050, 5.821, Q(page.curvePoints[static_cast<size_t>(k)]),
                text7);
    }
    c.Label(47.625, 71.967, 41.275, 8.202, Q(page.remark), {7, false, Qt::AlignLeft, true});

    // Numeric results.
    for (int n = 1; n <= 10; ++n) {
        // Group 4 fills the first caption/value pair of columns and group 5 fills the pair
        // starting at 60.325 mm.
        const NumericRow& a = page.numeric4[static_cast<size_t>(n - 1)];
        const NumericRow& b = page.numeric5[static_cast<size_t>(n - 1)];
        c.Label(0, RowTop(n), 29.104, 2.910, Q(a.caption), text7);
        c.Label(29.369, RowTop(n), 29.633, 2.910, Q(a.value), text7);
        c.Label(60.325, RowTop(n), 29.104, 2.910, Q(b.caption), text7);
        c.Label(89.694, RowTop(n), 29.633, 2.910, Q(b.value), text7);
    }
    // Switch test.
    for (int k = 1; k <= 18; ++k) {
        // Tests 1 to 10 fill the column at 120.650 mm on rows 1 to 10. Tests 11 to 18 fill the
        // column at 150.813 mm on rows 1 to 8. For example, k = 13 gives row 3 in the second
        // column.
        const bool second = k > 10;
        const int row = second ? k - 10 : k;
        c.Label(second ? 150.813 : 120.650, RowTop(row), 24.342, 2.910,
                Q(page.switchCaptions[static_cast<size_t>(k - 1)]), text7);
        c.Label(second ? 174.890 : 144.727, RowTop(row), 5.292, 2.910,
                Q(page.switchResults[static_cast<size_t>(k - 1)]), text7);
    }

    // Chart and separators. The chart lies over the rows beside it: a protocol without the
    // compact chart has its chart where the second numeric group's values would stand.
    // The chart's box reaches to (or past) the line under it; its drawing ends a little above
    // the line, so that the axis title below the labels stays clear of it.
    const double lineBelow = page.compactChart ? kCompactLineMm : kHeadLineMm;
    // Compact chart: min(63.5, 82.286 − 18.785 − 0.8 = 62.701) gives 62.701 mm. Otherwise:
    // min(96.838, 114.3 − 18.785 − 0.8 = 94.715) gives 94.715 mm.
    const double chartHeight = std::min(page.compactChart ? kChartHeightCompact : kChartHeight,
                                        lineBelow - kChartTop - kChartClearanceMm);
    // The chart is told the same size as the picture box it is painted into.
    chart.SetSizeMm(kChartWidth, chartHeight);
    c.Picture(kChartLeft, kChartTop, kChartWidth, chartHeight,
              [&](QPainter& p, const QRectF& box) { chart.Paint(p, box, c.DeviceDpi()); });
    // Below the full-height chart, this line would cross the chart. The chart reaches down to
    // 18.785 + 94.715 = 113.5 mm, past 82.286 mm, so the line stops at the chart's left edge.
    // Under the compact chart it runs the full frame width.
    c.HLine(0, kCompactLineMm, page.compactChart ? kFrameWidthMm : kChartLeft, 0.25);
    c.HLine(0, kHeadLineMm, kFrameWidthMm, 0.25);
}

// Coordinates are relative to the band origin Draw sets for this box. A shaded square 16.404 mm
// wide holds the title and verdict. The frame beside it is split at 10.583 mm into the size row
// above and the entry, exit, minimum and maximum rows below.
void DrawBox(ReportCanvas& c, const PageBox& box) {
    c.Shape(0, 0, 16.404, 24.871, Shade(box.shade));
    c.Shape(16.140, 0, 73.025, 24.871, QColor());
    c.HLine(16.140, 10.583, 73.025, 0.25);
    c.Label(1.588, 1.588, 13.229, 8.467, Q(box.title), {8, true});
    c.Label(1.588, 13.758, 13.229, 7.673, Q(box.resultText), {18, true});
    struct Slot {
        double picLeft, picTop, labelLeft, labelTop;
        const std::string& text;
    };
    // The slots follow the order of PageBox.icons: size X, size Y, entry, exit, minimum, maximum.
    // Left slots start at 17.463 mm and right slots at 53.711 mm, each with its label 5.027 mm to
    // the right of its picture.
    const Slot places[6] = {
        {17.463, 1.588, 22.490, 1.058, box.sizeX},
        {53.711, 1.588, 58.738, 1.058, box.sizeY},
        {17.463, 12.171, 22.490, 11.642, box.entry},
        {53.711, 12.171, 58.738, 11.642, box.exit},
        {17.463, 18.521, 22.490, 17.992, box.minimum},
        {53.711, 18.521, 58.738, 17.992, box.maximum},
    };
    for (size_t i = 0; i < 6; ++i) {
        const Slot& s = places[i];
        const int icon = box.icons[i];
        // A blank icon leaves out only the picture. The label is still drawn, even when its text
        // is empty.
        if (icon != kBoxIconBlank) {
            c.Picture(s.picLeft, s.picTop, 4.233, 4.233,
                      [icon](QPainter& p, const QRectF& r) { DrawBoxIcon(p, r, icon); });
        }
        c.Label(s.labelLeft, s.labelTop, 29.633, 5.821, Q(s.text), {7});
    }
    // The direction line ends at 7.144 + 2.910 = 10.054 mm, just above the dividing line at 10.583
    // mm.
    c.Label(17.463, 7.144, 70.908, 2.910, Q(box.entryExitDir), {7});
}

}  // namespace

// data_ is built on *chart_, so chart_ must already hold its chart. A single curve is added here;
// each page reuses it as curve 0.
PageReportPages::PageReportPages(const ReportOptions& options)
    : options_(options),
      chart_(std::make_unique<ReportChart>()),
      data_(std::make_unique<TChartData>(*chart_)) {
    data_->SetAllPoints(true);
    data_->AddCurve();
}

PageReportPages::~PageReportPages() = default;

// Each call prints one protocol. It loads the document, sets up the chart for this protocol,
// computes the page texts, then draws the head at (0, 0) and the ten boxes below it. The chart
// state carries over between calls, so every setting is made again for each page.
void PageReportPages::Draw(ReportCanvas& canvas, const std::string& file) {
    ProtocolIni ini;
    ini.LoadFile(file);
    const MeasurementProtocol protocol = ReadProtocol(ini, file);
    TChartData& chart = *data_;
    // The protocol's units are stored in CP1252, while the chart's axis titles take UTF-8.
    chart_->SetBottomAxisTitle(Cp1252ToUtf8(protocol.basics.unitX));
    chart_->SetLeftAxisTitle(Cp1252ToUtf8(protocol.basics.unitY));
    chart_->SetDecimalChar(options_.numberFormat.decimalChar);
    chart.SetZoomMode(options_.zoomMode);
    SetChartZoom(chart, protocol);
    chart.SetColorScheme(options_.colorMode);
    chart.SetSettingsColors(options_.curveColors);
    chart.PrepareCurve(0, protocol.basics.result);
    chart.SelectWindow(0);
    // Without this clear, the previous page's evaluation windows would stay on the chart whenever
    // this protocol has none of its own.
    chart.ClearWindows();
    if (protocol.hasWindows) {
        SetChartWindows(chart, protocol);
    }
    SetChartSwitchPoints(chart, protocol);
    if (protocol.hasChart) {
        AddChartCurve(chart, protocol, 0);
    }
    chart.SelectWindow(0);
    chart.Update();
    // The number of recorded points passed in is the full size of the protocol's curve.
    const PageContent page = MakePageContent(ini, protocol, static_cast<int>(protocol.curve.size()),
                                             options_.numberFormat);

    canvas.SetBandOrigin(0, 0);
    DrawHead(canvas, page, *chart_);
    for (int b = 0; b < kWindowCount; ++b) {
        // Boxes 0 to 4 form column 0 and boxes 5 to 9 form column 1, stacked below the head band.
        // For example, b = 7 lands in column 1 at kPageHeaderBandMm + 2 × kPageDetailBandMm.
        const int column = b / 5;
        canvas.SetBandOrigin(kPageColumnLeftMm[column],
                             kPageHeaderBandMm + (b % 5) * kPageDetailBandMm);
        DrawBox(canvas, page.boxes[static_cast<size_t>(b)]);
    }
    // The curve is not kept beyond its page.
    chart.PrepareCurve(0, -1);
}

}  // namespace scopra
