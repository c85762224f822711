// The reports written as PDF against reading the same protocols alone (LoadProtocol), side by
// side in one run: the family report of 500 protocols of 8000 points, the list report of
// 5000 protocols and the page report of 1000 protocols. The family report's file size is
// reported as a counter.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "bench_display_fixture.h"
#include "printing/pdf_output.h"
#include "protocol/load_protocol.h"

namespace {

// QT_QPA_PLATFORM must be set before the QGuiApplication is constructed. A value the user already
// set is left as it is.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application is created on the heap and never deleted, so it stays alive for every
    // benchmark until the process ends.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The QTemporaryDir is a static, so its folder and the copies inside it are removed when statics
// are destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// `count` paths over 1000 copies of the benchmark protocol (8000 points each).
std::vector<std::string> Protocols(size_t count) {
    // The 1000 copies are made once and shared by every benchmark in the run.
    static std::vector<std::string> copies = [] {
        std::vector<std::string> files;
        const QString source = QString::fromStdString(scopra::bench::BenchProtocolPath());
        for (int i = 0; i < 1000; ++i) {
            const QString path = Folder().filePath(QStringLiteral("p%1.txt").arg(i));
            QFile::copy(source, path);
            files.push_back(QFile::encodeName(path).toStdString());
        }
        return files;
    }();
    std::vector<std::string> files;
    for (size_t i = 0; i < count; ++i) {
        // Indices wrap with i % 1000. A count of 5000 lists each copy five times, while 500 takes
        // only the first 500.
        files.push_back(copies[i % copies.size()]);
    }
    return files;
}

// Baseline: loads the same file list the matching report reads, so the difference between the two
// is the report's own cost.
void Load(benchmark::State& state) {
    const std::vector<std::string> files = Protocols(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& file : files) {
            benchmark::DoNotOptimize(scopra::LoadProtocol(file));
        }
    }
}

// Each iteration overwrites the same report.pdf, so pdf_kB reflects the file from the last
// iteration.
void Report(benchmark::State& state, scopra::ReportKind kind) {
    App();
    const std::vector<std::string> files = Protocols(static_cast<size_t>(state.range(0)));
    const QString pdf = Folder().filePath(QStringLiteral("report.pdf"));
    scopra::ReportHeadInfo head;
    head.programName = QStringLiteral("Scopra");
    head.paperName = QStringLiteral("A4");
    head.printerName = QStringLiteral("PDF");
    scopra::ReportOptions options;
    options.anyComponent = true;
    for (auto _ : state) {
        QString error;
        if (!scopra::WriteReportPdf(pdf, QPageSize(QPageSize::A4), kind, files, head, options,
                                    nullptr, nullptr, &error)) {
            // A failed write skips the benchmark and returns at once, so no size counter is
            // reported.
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    // The byte count is divided by 1024 to give kilobytes.
    state.counters["pdf_kB"] = static_cast<double>(QFileInfo(pdf).size()) / 1024.0;
}

void FamilyReport(benchmark::State& state) {
    Report(state, scopra::ReportKind::Family);
}
void ListReport(benchmark::State& state) {
    Report(state, scopra::ReportKind::List);
}
void PageReport(benchmark::State& state) {
    Report(state, scopra::ReportKind::Page);
}

}  // namespace

// The shared name prefix puts each LoadProtocol baseline next to its report in the output.
BENCHMARK(Load)
    ->Name("Family/LoadProtocol")
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(FamilyReport)
    ->Name("Family/Report")
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Load)->Name("List/LoadProtocol")->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ListReport)->Name("List/Report")->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Load)->Name("Page/LoadProtocol")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PageReport)->Name("Page/Report")->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A hand-written main is used in place of BENCHMARK_MAIN so that RemoveBenchProtocol runs after
// every benchmark has finished with the source protocol.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    scopra::bench::RemoveBenchProtocol();
    return 0;
}
