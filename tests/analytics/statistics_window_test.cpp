// The statistics window driven as a user does: it reads the listed protocols off the GUI
// thread, shows every characteristic with the worst capability first, draws the chosen one
// and asks for the protocol of a clicked run-chart value.
#include "analytics/statistics_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <numeric>
#include <string>
#include <vector>

#include "../app/qt_test_environment.h"
#include "analytics/statistics_chart_views.h"
#include "analytics/statistics_model.h"
#include "util/dates.h"

namespace scopra {
namespace {

// A protocol file measured on `day` at `hour` of June 2025, with NUMERIC values 1 and 2.
QString WriteProtocol(const QString& folder, const QString& name, int day, int hour,
                      const std::string& batch, const std::string& values) {
    // The measuring time encodes `day` and `hour`, so a protocol's place in measuring order
    // follows from these two.
    const int32_t time = DateRecordToSeconds(
        DateRecord{2025, 6, static_cast<int16_t>(day), static_cast<int16_t>(hour)});
    // Idents 1 and 2 with two values give the characteristics numeric.1 and numeric.2; the batch
    // goes into BASIC.
    const std::string text = "[BASIC]\nComponent=A\nBatch=" + batch +
                             "\nTime=" + std::to_string(time) +
                             "\n[NUMERIC]\nIdent4=1 2\nValue4=" + values + "\n";
    const QString path = folder + "/" + name;
    QFile file(path);
    // EXPECT, not ASSERT, because this helper returns a value. The file is written and closed when
    // `file` leaves scope at the return.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
    return path;
}

bool Finished(const StatisticsWindow& window) {
    // True once Running() turns false within the wait test::WaitUntil allows.
    return test::WaitUntil([&] { return !window.Running(); });
}

StatisticsRow RowWithCpk(const std::string& key, std::optional<double> cpk) {
    StatisticsRow row;
    row.key = key;
    row.capability.cpk = cpk;
    return row;
}

TEST(StatisticsModel, SortsMissingValuesLastEitherWay) {
    StatisticsModel model;
    // Row b has no Cpk.
    model.SetRows({RowWithCpk("a", 1.5), RowWithCpk("b", std::nullopt), RowWithCpk("c", 0.8)});
    auto keys = [&] {
        std::string order;
        for (int r = 0; r < model.rowCount(); ++r)
            order += model.Row(r).key;
        return order;
    };
    // Ascending puts c (0.8) before a (1.5); descending puts a first; b, which has no Cpk, stays
    // last both times.
    model.sort(StatisticsModel::Cpk, Qt::AscendingOrder);
    EXPECT_EQ(keys(), "cab");
    model.sort(StatisticsModel::Cpk, Qt::DescendingOrder);
    EXPECT_EQ(keys(), "acb");
    // Sorting by key ignores Cpk, so b takes its place in key order.
    model.sort(StatisticsModel::Key, Qt::DescendingOrder);
    EXPECT_EQ(keys(), "cba");
}

TEST(StatisticsModel, SelectionFollowsItsRowWhenSorted) {
    StatisticsModel model;
    model.SetRows({RowWithCpk("a", 1.5), RowWithCpk("b", 0.5)});
    // The persistent index follows row a when sorting by Cpk moves it below b (0.5).
    const QPersistentModelIndex kept(model.index(0, 0));
    model.sort(StatisticsModel::Cpk, Qt::AscendingOrder);
    EXPECT_EQ(kept.row(), 1);
    EXPECT_EQ(model.Text(kept.row(), StatisticsModel::Key), "a");
}

TEST(StatisticsWindow, ShowsTheChosenCharacteristicInMeasuringOrder) {
    const QString folder = test::NewTempFolder("statistics_window");
    // Listed out of measuring order; the third is not a protocol.
    const QStringList paths = {
        WriteProtocol(folder, "late.dat", 3, 9, "B2", "30 5"),
        WriteProtocol(folder, "early.dat", 2, 8, "B1", "10 5"),
        folder + "/missing.dat",
        WriteProtocol(folder, "middle.dat", 2, 10, "B1", "20 5"),
    };
    StatisticsWindow window;
    window.show();
    // Start returns at once while the files are read off the GUI thread; Finished waits for the
    // reading to end.
    window.Start(paths);
    ASSERT_TRUE(Finished(window));

    StatisticsModel* model = window.Model();
    // Only numeric.1 and numeric.2; the missing file adds nothing.
    ASSERT_EQ(model->rowCount(), 2);
    const int row = model->FindKey("numeric.1");
    ASSERT_GE(row, 0);
    // Values 10, 20 and 30 give mean 20 and sd sqrt(200 / 2) = 10. Without limits, Cpk shows
    // empty.
    EXPECT_EQ(model->Text(row, StatisticsModel::Count), "3");
    EXPECT_EQ(model->Text(row, StatisticsModel::Mean), "20");
    EXPECT_EQ(model->Text(row, StatisticsModel::Sd), "10");
    EXPECT_EQ(model->Text(row, StatisticsModel::Cpk), "");
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Status"))->text().startsWith("1 "));

    // Selecting a row is what fills the run chart and the histogram for that characteristic.
    window.Table()->selectRow(row);
    const RunChartData& runs = window.Runs()->Chart().Data();
    EXPECT_EQ(runs.values, (std::vector<double>{10, 20, 30}));
    // Groups by day: day 2 holds 10 and 20, so day 3's group starts at index 2.
    ASSERT_EQ(runs.groups.size(), 2U);  // by day
    EXPECT_EQ(runs.groups[1].first, 2U);
    EXPECT_EQ(runs.mean, 20);
    const HistogramData& histogram = window.Histogram()->Chart().Data();
    EXPECT_EQ(std::accumulate(histogram.counts.begin(), histogram.counts.end(), 0.0), 3.0);
    ASSERT_TRUE(histogram.normal);
    // The normal curve's sigma is the sample sd of 10.
    EXPECT_DOUBLE_EQ(histogram.normal->sigma, 10);

    // The second value in measuring order is the protocol "middle.dat".
    QSignalSpy open(&window, &StatisticsWindow::openProtocolRequested);
    const RunChart& chart = window.Runs()->Chart();
    const QRect plot = chart.Plot();
    std::optional<QPoint> hit;
    // Walks across the plot at its vertical centre until IndexAt reports index 1, the second value
    // in measuring order.
    for (int x = plot.left(); x <= plot.right() && !hit; ++x) {
        const QPoint p(x, plot.center().y());
        if (chart.IndexAt(p) == 1U)
            hit = p;
    }
    ASSERT_TRUE(hit);
    QTest::mouseClick(window.Runs(), Qt::LeftButton, {}, *hit);
    ASSERT_EQ(open.count(), 1);
    // paths[3] is middle.dat; the index of the unread file in between does not shift the mapping.
    EXPECT_EQ(open.at(0).at(0).toString(), paths[3]);
}

// Runs a window over `paths` and chooses the characteristic `key`; its table row.
int ShowKey(StatisticsWindow& window, const QStringList& paths, const std::string& key) {
    window.show();
    window.Start(paths);
    EXPECT_TRUE(Finished(window));
    const int row = window.Model()->FindKey(key);
    EXPECT_GE(row, 0);
    window.Table()->selectRow(row);
    return row;
}

// Each edit is cleared before typing so that earlier text is not appended to, and only the Apply
// click takes the limits.
void TypeLimits(StatisticsWindow& window, const QString& lower, const QString& upper) {
    window.LowerEdit()->clear();
    QTest::keyClicks(window.LowerEdit(), lower);
    window.UpperEdit()->clear();
    QTest::keyClicks(window.UpperEdit(), upper);
    QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
}

TEST(StatisticsWindow, TypedLimitsAreKeptForTheComponent) {
    const QString folder = test::NewTempFolder("statistics_limits");
    const QStringList paths = {WriteProtocol(folder, "a.dat", 2, 8, "B", "10 5"),
                               WriteProtocol(folder, "b.dat", 2, 9, "B", "20 5"),
                               WriteProtocol(folder, "c.dat", 2, 10, "B", "30 5")};
    {
        StatisticsWindow window;
        const int row = ShowKey(window, paths, "numeric.1");
        EXPECT_FALSE(window.LowerEdit()->isReadOnly());
        // "x" is not a number, so the status reports invalid limits.
        TypeLimits(window, "x", "40");
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Status"))->text(),
                  "Ungültige Toleranzgrenzen");
        // The pair is rejected, so no upper limit is stored for the row.
        TypeLimits(window, "40", "0");  // the lower above the upper
        EXPECT_EQ(window.Model()->Text(row, StatisticsModel::Upper), "");

        // The comma is the decimal character. Of 10, 20 and 30, only 30 is above 25.5. Cpk =
        // min(25.5 − 20, 20 + 10) / (3·10) = 5.5 / 30 = 0.183333.
        TypeLimits(window, "-10", "25,5");
        EXPECT_EQ(window.Model()->Text(row, StatisticsModel::Lower), "-10");
        EXPECT_EQ(window.Model()->Text(row, StatisticsModel::Upper), "25,5");
        EXPECT_EQ(window.Model()->Text(row, StatisticsModel::Above), "1");
        EXPECT_EQ(window.Model()->Text(row, StatisticsModel::Cpk), "0,183333");
        ASSERT_TRUE(window.Runs()->Chart().Data().upperLimit);
        EXPECT_EQ(window.Runs()->Chart().Data().upperLimit->value, 25.5);
    }
    // A new window over the same protocols shows the upper limit typed in the first window, now
    // closed, both in the table and in the edit.
    StatisticsWindow again;
    const int row = ShowKey(again, paths, "numeric.1");
    EXPECT_EQ(again.Model()->Text(row, StatisticsModel::Upper), "25,5");
    EXPECT_EQ(again.UpperEdit()->text(), "25,5");
}

TEST(StatisticsWindow, WindowValuesShowTheWindowsBoundsReadOnly) {
    const QString folder = test::NewTempFolder("statistics_window_bounds");
    const QString path = folder + "/w.dat";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Window 1 of component W defines Y bounds from 5 to 20.
    file.write(
        "[BASIC]\nComponent=W\nTime=1000\n[WINDOW]\nResult1=1 0 4 6 12 8 5 7 6 9 0\n"
        "Window1=1 0 10 5 20 0 0 0\n");
    file.close();
    StatisticsWindow window;
    const int row = ShowKey(window, {path}, "window1.entry.y");
    EXPECT_EQ(window.Model()->Text(row, StatisticsModel::Lower), "5");
    // Limits taken from a window's definition cannot be edited or applied.
    EXPECT_TRUE(window.UpperEdit()->isReadOnly());
    EXPECT_FALSE(window.ApplyButton()->isEnabled());
    EXPECT_EQ(window.UpperEdit()->text(), "20");
}

TEST(StatisticsWindow, ExportsTheTableItShows) {
    const QString folder = test::NewTempFolder("statistics_export_button");
    const QStringList paths = {WriteProtocol(folder, "a.dat", 2, 8, "B", "10 5"),
                               WriteProtocol(folder, "b.dat", 2, 9, "B", "20 5")};
    StatisticsWindow window;
    // Nothing has been read yet, so there is nothing to export.
    EXPECT_FALSE(window.ExportButton()->isEnabled());
    ShowKey(window, paths, "numeric.1");
    const QString csv = folder + "/stats.csv";
    // Replacing the path prompt gives the test a fixed file instead of a dialog.
    window.AskExportPath = [&] { return csv; };
    QTest::mouseClick(window.ExportButton(), Qt::LeftButton);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A header, two rows and the empty piece after the last CRLF.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split("\r\n").size(), 4);  // head, 2 rows
    // A folder that does not exist makes the export fail, and the status names the file.
    window.AskExportPath = [&] { return folder + "/no/such/folder.csv"; };
    QTest::mouseClick(window.ExportButton(), Qt::LeftButton);
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Status"))->text().contains("folder.csv"));
}

TEST(StatisticsWindow, CancelKeepsWhatWasRead) {
    const QString folder = test::NewTempFolder("statistics_cancel");
    QStringList paths;
    // 400 files keep the reading busy long enough for Cancel to arrive while it still runs.
    for (int i = 0; i < 400; ++i)
        paths << WriteProtocol(folder, QStringLiteral("p%1.dat").arg(i), 2, 8, "B", "1 2");
    StatisticsWindow window;
    window.show();
    window.Start(paths);
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("ButtonCancel"));
    ASSERT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(Finished(window));
    EXPECT_FALSE(cancel->isVisible());
    const int row = window.Model()->FindKey("numeric.1");
    // Cancel may come before any protocol is read, so the row can be missing; if it exists, it
    // holds fewer than all 400.
    if (row >= 0) {
        EXPECT_LT(window.Model()->Text(row, StatisticsModel::Count).toInt(), 400);
    }
}

}  // namespace
}  // namespace scopra
