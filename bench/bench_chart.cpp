// The chart with 200 bundled protocols of 8000 points:
//  - bundling (reading every protocol, overlaying its curve, first complete paint) against
//    reading the same protocols and painting their points as plain polylines (the limit);
//  - one repaint while only the crosshair or the zoom rectangle moves, against a full
//    repaint of the curves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>

#include "bench_display_fixture.h"
#include "display/browser_form.h"
#include "display/chart_widget.h"
#include "protocol/load_protocol.h"

namespace {

using scopra::bench::BenchProtocolPath;
// Every chart paint in this file uses the same 700 by 480 size, so the viewer's paints and the
// plain polylines cover the same pixels.
constexpr int kBundled = 200;
const QSize kChartSize(700, 480);

// A viewer with 200 rows of the same protocol, its chart at a fixed size.
struct Viewer {
    scopra::TBrowserForm form;
    scopra::ChartWidget* chart = nullptr;
    QCheckBox* bundle = nullptr;

    Viewer() {
        QStringList paths;
        // The list holds the same protocol path 200 times.
        for (int i = 0; i < kBundled; ++i) {
            paths << QString::fromStdString(BenchProtocolPath());
        }
        form.FillProtocolList(paths);
        form.resize(1000, 660);
        form.show();
        chart = form.findChild<scopra::ChartWidget*>(QStringLiteral("BrowserChart"));
        bundle = form.findChild<QCheckBox*>(QStringLiteral("CheckBoxBundle"));
        chart->setFixedSize(kChartSize);
        // Lets the pending show and resize events run before any timing starts.
        QApplication::processEvents();
    }
    void Bundle(bool on) {
        // Setting the box to the opposite state first means click() always changes it, so it ends
        // checked exactly when on is true and goes through the click path each time.
        bundle->setChecked(!on);
        bundle->click();
    }
};

void BM_BundleAndFirstPaint(benchmark::State& state) {
    Viewer viewer;
    for (auto _ : state) {
        // The timed part is bundling plus a synchronous repaint; unbundling runs with the timer
        // paused, and after the loop the curves are bundled once more to check that all 200
        // arrived.
        viewer.Bundle(true);
        viewer.chart->repaint();
        state.PauseTiming();
        viewer.Bundle(false);
        state.ResumeTiming();
    }
    viewer.Bundle(true);
    if (viewer.chart->Surface().CurveCount() != kBundled) {
        state.SkipWithError("not every curve was bundled");
    }
}

// The limit: read the same protocols and paint their points as plain polylines.
void BM_LoadAndPolylines(benchmark::State& state) {
    QImage image(kChartSize, QImage::Format_ARGB32_Premultiplied);
    // The point buffer is reused and only resized when a curve's length changes.
    std::vector<QPointF> points(scopra::bench::kBenchPoints);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 0));
        for (int i = 0; i < kBundled; ++i) {
            const scopra::MeasurementProtocol protocol = scopra::LoadProtocol(BenchProtocolPath());
            points.resize(protocol.curve.size());
            for (size_t k = 0; k < protocol.curve.size(); ++k) {
                // A fixed scale with no fitting: x = 100 and y = 8000 map to the pixel (220, 240).
                points[k] =
                    QPointF(40 + protocol.curve[k].x * 1.8, 440 - protocol.curve[k].y * 0.025);
            }
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }
}

// The same painting without reading (the drawing alone).
void BM_Polylines(benchmark::State& state) {
    // The protocol is read once outside the timed loop, so only the coordinate mapping and the
    // drawing are measured.
    const scopra::MeasurementProtocol protocol = scopra::LoadProtocol(BenchProtocolPath());
    QImage image(kChartSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<QPointF> points(protocol.curve.size());
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 0));
        for (int i = 0; i < kBundled; ++i) {
            for (size_t k = 0; k < protocol.curve.size(); ++k) {
                points[k] =
                    QPointF(40 + protocol.curve[k].x * 1.8, 440 - protocol.curve[k].y * 0.025);
            }
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }
}

void BM_FullRepaint(benchmark::State& state) {
    Viewer viewer;
    viewer.Bundle(true);
    scopra::ChartSurface& surface = viewer.chart->Surface();
    for (auto _ : state) {
        surface.SetBackgroundColor(QColor(0xE3, 0xE3, 0xE3));  // the curves must be drawn again
        viewer.chart->repaint();
    }
}

void BM_CrosshairRepaint(benchmark::State& state) {
    Viewer viewer;
    viewer.Bundle(true);
    scopra::TChartData& data = viewer.form.ChartData();
    data.SetCrosshairVisible(true);
    double x = 0;
    // The render count is taken after bundling; one render more is allowed, and any more means
    // that moving the crosshair made the curves be drawn again.
    const int renders = viewer.chart->Surface().ContentRenderCount();
    for (auto _ : state) {
        // Cycles the reference point's x through 0 to 301.
        x = x > 300 ? 0 : x + 1;
        data.SetReferencePoint(x, 5000);
        data.Update();
        viewer.chart->repaint();
    }
    if (viewer.chart->Surface().ContentRenderCount() > renders + 1) {
        state.SkipWithError("the curves were drawn again for the crosshair");
    }
}

void BM_ZoomRectangleRepaint(benchmark::State& state) {
    Viewer viewer;
    viewer.Bundle(true);
    scopra::TChartData& data = viewer.form.ChartData();
    data.SetTool(scopra::ChartTool::Zoom);
    // A left press at (100, 100) with the zoom tool starts the rectangle; the moves sweep its
    // corner from x 101 to 601 and back to 110, and the release is only after the timed loop.
    data.ChartMouseDown(scopra::MouseButton::Left, {}, 100, 100);
    int x = 100;
    for (auto _ : state) {
        x = x > 600 ? 110 : x + 1;
        data.ChartMouseMove({}, x, 300);
        viewer.chart->repaint();
    }
    data.ChartMouseUp(scopra::MouseButton::Left, {}, 101, 101);
}

// Bundling and loading read 200 protocols each time, so they run five iterations.
BENCHMARK(BM_BundleAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadAndPolylines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Polylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrosshairRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomRectangleRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless one is already set, so the benchmarks run without a
    // display; the bench protocol is removed only after all benchmarks have finished.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scopra::bench::RemoveBenchProtocol();
    return 0;
}
