// The family report "Kurvenschar": the curves of many protocols of one component in one
// chart, under a box with the component, the station, the time span and the counts; with the
// option, the envelope of the IO curves under them and a legend line below the chart.
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "chart/chart_data.h"
#include "chart/chart_envelope.h"
#include "chart/chart_look.h"
#include "chart/chart_protocol.h"
#include "frame/ui_language.h"
#include "printing/family_summary.h"
#include "printing/paper_rule.h"
#include "printing/report_bands.h"
#include "printing/report_canvas.h"
#include "printing/report_chart.h"
#include "protocol/load_protocol.h"
#include "util/codepage.h"
#include "util/numbers.h"
#include "util/translate.h"

namespace scopra {

// State keeps the summary, the chart and its curve data together behind the page's pointer;
// members are built in declaration order, so `chart` exists before `data` is bound to it. `curves`
// counts only drawn protocols, and `envelopeGap` stays None unless Gather computed an envelope.
struct FamilyReportPage::State {
    explicit State(bool anyComponent) : summary(anyComponent), data(chart) {}
    FamilySummary summary;
    ReportChart chart;
    TChartData data;
    int curves = 0;
    EnvelopeGap envelopeGap = EnvelopeGap::None;
};

FamilyReportPage::FamilyReportPage(const ReportOptions& options)
    : options_(options), state_(std::make_unique<State>(options.anyComponent)) {
    state_->data.AddCurve();
}

FamilyReportPage::~FamilyReportPage() = default;

int FamilyReportPage::CurveCount() const {
    return state_->curves;
}

int FamilyReportPage::CountedTotal() const {
    return state_->summary.Total();
}

// Empty unless the envelope option is on and a gap was found; DrawEnvelopeLegend takes a non-empty
// text to mean there is no band to show.
QString FamilyReportPage::EnvelopeGapText() const {
    return options_.envelope && state_->envelopeGap != EnvelopeGap::None
               ? TranslateQ(scopra::EnvelopeGapText(state_->envelopeGap))
               : QString();
}

// Returns false as soon as the progress callback refuses to yield, leaving the chart partly
// filled. The full survey must finish before the second sweep, because membership depends on
// whether any file's component differed. As a result, Total can exceed CurveCount: protocols
// without a chart are counted but not drawn.
bool FamilyReportPage::Gather(const std::vector<std::string>& files, ReportProgress* progress) {
    State& s = *state_;
    TChartData& chart = s.data;
    chart.ClearCurves(false);
    chart.SelectWindow(0);
    chart.ClearWindows();
    chart.SetColorScheme(options_.colorMode);
    chart.SetSettingsColors(options_.curveColors);

    // First sweep: component, station, zoom, units, windows and the time span.
    bool first = true;
    for (const std::string& file : files) {
        if (progress != nullptr && !progress->Yield()) {
            return false;
        }
        // Only the first file is fully loaded; its zoom, axis units, decimal character and windows
        // stand for the whole chart, while later files give just their basics to the summary.
        if (first) {
            const MeasurementProtocol protocol = LoadProtocol(file);
            s.summary.Survey(protocol.basics);
            chart.SetZoomMode(options_.zoomMode);
            SetChartZoom(chart, protocol);
            s.chart.SetBottomAxisTitle(Cp1252ToUtf8(protocol.basics.unitX));
            s.chart.SetLeftAxisTitle(Cp1252ToUtf8(protocol.basics.unitY));
            s.chart.SetDecimalChar(options_.numberFormat.decimalChar);
            if (protocol.hasWindows) {
                SetChartWindows(chart, protocol);
            }
            chart.SelectWindow(0);
            first = false;
        } else {
            s.summary.Survey(LoadProtocolBasics(file));
        }
    }
    // Second sweep: count and draw the protocols of the family.
    for (const std::string& file : files) {
        if (progress != nullptr && !progress->Yield()) {
            return false;
        }
        ProtocolIni ini;
        ini.LoadFile(file);
        // Only the basics are read from the INI to test membership, so files outside the family
        // skip the full decode.
        if (!s.summary.BelongsToFamily(ReadProtocolBasics(ini))) {
            continue;  // the curve is decoded only when it is drawn
        }
        const MeasurementProtocol protocol = ReadProtocol(ini, file);
        s.summary.Count(protocol.basics);
        if (protocol.hasChart) {
            // The index of the curve just added is one below what AddCurve returns.
            const int curve = chart.AddCurve() - 1;
            chart.PrepareCurve(curve, protocol.basics.result);
            AddChartCurve(chart, protocol, curve);
            ++s.curves;
        }
    }
    // The envelope is built from the curves already in the chart, so it has to follow the second
    // sweep.
    if (options_.envelope) {
        EnvelopeOutcome outcome = IoCurvesEnvelope(chart);
        s.envelopeGap = outcome.gap;
        chart.SetEnvelope(std::move(outcome.envelope));
    }
    chart.Update();
    return true;
}

namespace {

// The legend line under the chart: a piece of the band and of the median line as the chart
// draws them, and what they are; or why there is no envelope.
void DrawEnvelopeLegend(ReportCanvas& c, double topMm, const ChartEnvelope& envelope,
                        const QString& gap) {
    // With a gap text, the legend is that single line and nothing else is drawn.
    const TextStyle text8{8};
    if (!gap.isEmpty()) {
        c.Label(0, topMm, kFrameWidthMm, 3.969, TranslateArgs("Keine Hüllkurve: %1", gap), text8);
        return;
    }
    const ChartLook look = ChartLook::Paper();
    c.Shape(0, topMm + 0.9, 8.0, 2.2, look.band, false);
    const QString band = TranslateArgs("Hüllkurve: Minimum bis Maximum von %1 IO-Kurven",
                                       static_cast<int>(envelope.curves));
    c.Label(10.0, topMm, 95.0, 3.969, band, text8);
    // The median sample starts 2 mm after the band text's real width, capped at its 95 mm box; a
    // 40 mm text puts it at 52 mm and its caption at 62 mm.
    const double medianLeft = 12.0 + std::min(95.0, c.TextWidthMm(band, text8));
    c.Picture(medianLeft, topMm, 8.0, 3.969, [&look](QPainter& p, const QRectF& box) {
        QPen pen(look.median);
        // The median width in points becomes device pixels: 1.5 pt at 600 dpi gives 12.5 px. The
        // flat cap keeps the dashes inside the box.
        pen.setWidthF(look.medianPt * p.device()->logicalDpiY() / 72.0);
        pen.setStyle(Qt::DashLine);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    });
    c.Label(medianLeft + 10.0, topMm, 60.0, 3.969, TranslateQ("Median der IO-Kurven"), text8);
}

}  // namespace

// Draws a grey header box with three column pairs: component and station, then times, then counts.
// Below it comes the chart; with the envelope option on, a legend line follows the chart.
void FamilyReportPage::Draw(ReportCanvas& c) {
    const State& s = *state_;
    const FamilySummary& f = s.summary;
    c.Shape(0, 2.910, kFrameWidthMm, 13.758, QColor(240, 240, 240));
    const TextStyle text9{9};
    const TextStyle bold9{9, true};
    c.Label(2.117, 4.498, 18.5, 3.969, TranslateQ("Bauteil"), bold9);
    c.Label(21.167, 4.498, 46.038, 3.969, QString::fromStdString(f.ComponentText()), bold9);
    c.Label(2.117, 10.848, 18.5, 3.969, TranslateQ("Station"), bold9);
    c.Label(21.167, 10.848, 46.038, 3.969, QString::fromStdString(f.StationText()), bold9);
    c.Label(67.733, 3.704, 27.0, 3.969, TranslateQ("Erste Messung"), text9);
    c.Label(95.250, 3.704, 39.688, 3.969, DateTimeText(f.FirstTime()), text9);
    c.Label(67.733, 7.938, 27.0, 3.969, TranslateQ("Letzte Messung"), text9);
    c.Label(95.250, 7.938, 39.688, 3.969, DateTimeText(f.LastTime()), text9);
    c.Label(67.733, 12.171, 27.0, 3.969, TranslateQ("Zeitraum"), text9);
    c.Label(
        95.250, 12.171, 39.688, 3.969,
        QString::fromStdString(DurationText(static_cast<int64_t>(f.LastTime()) - f.FirstTime())),
        text9);
    c.Label(137.584, 3.704, 27.0, 3.969, TranslateQ("Anzahl gesamt"), text9);
    c.Label(165.100, 3.704, 13.229, 3.969, QString::number(f.Total()), text9);
    c.Label(137.584, 7.938, 27.0, 3.969, TranslateQ("Anzahl IO"), text9);
    c.Label(165.100, 7.938, 13.229, 3.969, QString::number(f.Io()), text9);
    c.Label(137.584, 12.171, 27.0, 3.969, TranslateQ("Anzahl NIO"), text9);
    c.Label(165.100, 11.377, 13.229, 3.969, QString::number(f.Nio()), text9);

    // With the envelope the chart gives the legend line under it room.
    constexpr double kChartTopMm = 19.579;
    constexpr double kLegendMm = 5.0;
    // With the envelope the chart is 207.725 mm tall, and the legend sits at 19.579 + 207.725 + 1
    // = 228.304 mm.
    const double chartHeightMm = options_.envelope ? 212.725 - kLegendMm : 212.725;
    ReportChart& chart = state_->chart;
    chart.SetSizeMm(179.652, chartHeightMm);
    c.Picture(0, kChartTopMm, 179.652, chartHeightMm,
              [&](QPainter& p, const QRectF& box) { chart.Paint(p, box, c.DeviceDpi()); });
    if (options_.envelope) {
        DrawEnvelopeLegend(c, kChartTopMm + chartHeightMm + 1.0, s.data.Envelope(),
                           EnvelopeGapText());
    }
}

}  // namespace scopra
