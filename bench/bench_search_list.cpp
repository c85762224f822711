// Showing 5000 found rows in the search list: the rows join the list model, are sorted by
// "Messdatum" and the report view paints them; side by side with the same rows in a plain
// QStandardItemModel under a QTreeView (the usual way to fill a Qt list).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "selection/archive_search.h"
#include "selection/found_list_model.h"
#include "selection/measure_date_text.h"
#include "selection/protocol_list_view.h"

namespace {

// Every benchmark in this file builds its input from this count of rows.
constexpr int kRows = 5000;

// Builds the same rows on every call, from a fixed linear congruential seed, so both benchmarks
// show identical data. The file name number is seed % 900 + 100, always between 100 and 999.
std::vector<scopra::FoundProtocol> Rows() {
    std::vector<scopra::FoundProtocol> rows;
    unsigned seed = 7;
    for (int i = 0; i < kRows; ++i) {
        seed = seed * 1103515245u + 12345u;
        scopra::FoundProtocol row;
        row.fileName = "B" + std::to_string(seed % 900 + 100) + "~" + std::to_string(i) + ".txt";
        row.folder =
            "2024/0" + std::to_string(seed % 9 + 1) + "15/Welle W" + std::to_string(seed % 7);
        row.time = 1'400'000'000 + static_cast<int32_t>(seed % 30'000'000);
        // A row gets result 1 when (seed >> 8) % 10 is 0, and 0 otherwise.
        row.result = (seed >> 8) % 10 == 0 ? 1 : 0;
        row.caption = "Einpressstation " + std::to_string(seed % 5);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The view is shown and its events are processed once before the loop, so the first show is not
// timed. Each pass then clears the model, adds every row, sorts, and paints.
void BM_ShowFoundRows(benchmark::State& state) {
    const std::vector<scopra::FoundProtocol> rows = Rows();
    scopra::FoundListModel model;
    scopra::ProtocolListView view;
    view.SetModel(&model, {180, 150, 130, 55, 150, 150});
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        model.Clear();
        model.AddRows(rows);
        model.SortByColumn(scopra::FoundListModel::kMeasureDate);
        view.repaint();
        QApplication::processEvents();
    }
    // Reports the model's row count after the last pass.
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ShowFoundRows)->Unit(benchmark::kMillisecond);

// A new six-column model is filled on every pass, so each pass pays for creating every item.
void BM_StandardItemModelRows(benchmark::State& state) {
    const std::vector<scopra::FoundProtocol> rows = Rows();
    QTreeView view;
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto model = std::make_unique<QStandardItemModel>(0, 6);
        for (const scopra::FoundProtocol& row : rows) {
            QList<QStandardItem*> items;
            auto* name = new QStandardItem(QString::fromStdString(row.fileName));
            name->setCheckable(true);
            name->setCheckState(Qt::Checked);
            // The raw time is stored under Qt::UserRole + 1, so the sort orders column 0 by time
            // rather than by its text.
            name->setData(row.time, Qt::UserRole + 1);
            items << name << new QStandardItem(QString::fromStdString(row.folder))
                  << new QStandardItem(scopra::MeasureDateText(row.time))
                  << new QStandardItem(row.result == 0 ? "IO" : "NIO")
                  << new QStandardItem(QString::fromStdString(row.caption))
                  << new QStandardItem(QString());
            model->appendRow(items);
        }
        model->setSortRole(Qt::UserRole + 1);
        model->sort(0);
        view.setModel(model.get());
        view.repaint();
        QApplication::processEvents();
        // Detaches the view before the unique_ptr destroys the model at the end of the pass.
        view.setModel(nullptr);
    }
}
BENCHMARK(BM_StandardItemModelRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Uses offscreen unless the caller has set a platform, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes argc by reference and removes the options it recognises before Google
    // Benchmark parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
