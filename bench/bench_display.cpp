// Showing one 8000-point protocol in the viewer (DisplayProtocol with every page rebuilt and
// the chart repainted), side by side with LoadProtocol alone on the same file. The viewer
// steps between two protocols of different zoom, so the axes are drawn anew each time; a
// second figure steps between two protocols of one zoom.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench_display_fixture.h"
#include "display/browser_form.h"
#include "display/chart_widget.h"
#include "protocol/load_protocol.h"

namespace {

using scopra::bench::BenchProtocolPath;

void BM_LoadProtocol(benchmark::State& state) {
    const std::string& path = BenchProtocolPath();
    for (auto _ : state) {
        scopra::MeasurementProtocol protocol = scopra::LoadProtocol(path);
        benchmark::DoNotOptimize(protocol);
    }
}

struct Viewer {
    scopra::TBrowserForm form;
    scopra::ChartWidget* chart = nullptr;
    QImage image;
    explicit Viewer(const std::string& second = scopra::bench::BenchProtocolPathOtherZoom()) {
        form.FillProtocolList(
            {QString::fromStdString(BenchProtocolPath()), QString::fromStdString(second)});
        form.resize(1000, 760);  // high enough for the points grid
        form.show();
        chart = form.findChild<scopra::ChartWidget*>(QStringLiteral("BrowserChart"));
        image = QImage(chart->size(), QImage::Format_RGB32);
        QApplication::processEvents();
    }
};

// Steps between the viewer's two rows, each time DisplayProtocol and the chart's paint.
void DisplayAndPaint(benchmark::State& state, Viewer& viewer) {
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        viewer.form.DisplayProtocol(row, false, true);
        QPainter painter(&viewer.image);
        viewer.chart->Surface().Paint(painter);
    }
    if (viewer.chart->Surface().CurvePointCount(0) != scopra::bench::kBenchPoints) {
        state.SkipWithError("the curve did not arrive in the chart");
    }
    if (viewer.form.findChild<QWidget*>(QStringLiteral("StringGridPoints"))->isHidden()) {
        state.SkipWithError("the points grid is hidden, so it was not filled");
    }
}

// DisplayProtocol and the chart's paint.
void BM_DisplayProtocol(benchmark::State& state) {
    Viewer viewer;
    DisplayAndPaint(state, viewer);
}

// The same between two protocols of one zoom (stepping through a batch): the axes stay,
// the curve and the verdict change.
void BM_DisplayProtocolSameZoom(benchmark::State& state) {
    Viewer viewer(scopra::bench::BenchProtocolPathSameZoom());
    DisplayAndPaint(state, viewer);
}

// The same with the whole window painted (every field, the grid and the status bar).
void BM_DisplayProtocolWholeWindow(benchmark::State& state) {
    Viewer viewer;
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        viewer.form.DisplayProtocol(row, false, true);
        viewer.form.repaint();
    }
}

BENCHMARK(BM_LoadProtocol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayProtocol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayProtocolSameZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayProtocolWholeWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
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
