#include "display/browser_form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include "display/chart_widget.h"
#include "display/line_edit_text.h"
#include "display/multi_row_tab_bar.h"
#include "display/protocol_view.h"
#include "display/result_icons.h"
#include "display/result_image.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "protocol/dictionary.h"
#include "qt_app.h"
#include "util/number_format.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace scopra {
namespace {

// A protocol text: BASIC with the given keys, and a curve of `points` points from (0, 0)
// rising by 1 in X and 2 in Y per point (hexadecimal rows, twenty points a row).
std::string Protocol(const std::string& basic, int points, const std::string& more = "") {
    std::string text = "[BASIC]\n" + basic;
    if (points > 0) {
        text += "[CHART]\nParam=0 0 0.5 0.25 0 0 " + std::to_string(points) + " x 0 8000 1\n";
        for (int p = 0, row = 1; p < points; ++row) {
            text += "Row" + std::to_string(row) + "=";
            for (int k = 0; k < 20 && p < points; ++k, ++p) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%X %X ", 2 * p, 8 * p);
                text += buffer;
            }
            text += "\n";
        }
    }
    return text + more;
}

// The texts of `window`'s visible labels, boxes, buttons, group titles and tabs that are cut:
// narrower than their text (a wrapped label: lower than its lines), or reaching out of their
// parent. Tabs hidden behind the tab row's scroll arrows count as cut.
QStringList CutTexts(QWidget* window) {
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window) {
            continue;
        }
        QString text;
        bool fits = true;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height() &&
                                           label->fontMetrics().horizontalAdvance(
                                               text.split(QLatin1Char(' ')).first()) <=
                                               label->contentsRect().width()
                                     : label->sizeHint().width() <= label->width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            fits = button->sizeHint().width() <= button->width() || text.isEmpty();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            text = group->title();
            fits = group->fontMetrics().horizontalAdvance(text) + 8 <= group->width();
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && !tabs->rect().contains(tabs->tabRect(i))) {
                    cut << tabs->tabText(i);
                }
            }
            continue;
        } else {
            continue;
        }
        const QWidget* parent = widget->parentWidget();
        if (!text.isEmpty() &&
            (!fits || (parent != nullptr && !parent->rect().contains(widget->geometry())))) {
            cut << text;
        }
    }
    return cut;
}

class BrowserFormTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::EnsureApp();
        qputenv("XDG_CONFIG_HOME", QDir::tempPath().toUtf8() + "/scopra-browser-test-config");
    }
    void SetUp() override {
        MutableSettings().numberFormat = NumberFormat{'.', -3, -1};
        MutableSettings().values.compare = 0;
        form = std::make_unique<TBrowserForm>();
    }
    void TearDown() override {
        form.reset();
        MutableSettings().numberFormat = NumberFormat{};
    }
    QString Write(const QString& name, const std::string& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTreeView* List() { return Find<QTreeView>("ListView"); }
    QString Cell(int row, int column) {
        return List()->model()->index(row, column).data().toString();
    }
    // Adds row `row` to the list's selection.
    void AlsoSelect(int row) {
        List()->selectionModel()->select(List()->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool HeaderMarked(int column) {
        return !List()->model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull();
    }
    void Open(const QStringList& paths, int height = 600) {
        ASSERT_TRUE(form->FillProtocolList(paths));
        form->resize(700, height);
        form->show();
    }
    // Sets the window's outer height (frame included).
    void ResizeOuter(int height) {
        const int frame = form->frameGeometry().height() - form->geometry().height();
        form->resize(700, height - frame);
    }
    void Select(int row) {
        List()->clearSelection();
        List()->selectionModel()->setCurrentIndex(
            List()->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QString Status(int panel) {
        return Find<QLabel>(qPrintable(QStringLiteral("StatusPanel%1").arg(panel)))->text();
    }
    AxisRange Bottom() { return form->ChartData().ChartControl().BottomAxis(); }
    // Clicks the middle of the list's header of `column`.
    void ClickColumn(int column) {
        QHeaderView* header = List()->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    }
    // The middle of the points grid's row `row`.
    QPoint GridRow(QTableView* grid, int row) {
        return grid->visualRect(grid->model()->index(row, 0)).center();
    }

    QTemporaryDir dir;
    std::unique_ptr<TBrowserForm> form;
};

TEST_F(BrowserFormTest, FilesWithoutBasicAreLeftOutAndAnEmptyListShowsNothing) {
    const QString none = Write("none.txt", "[CHART]\nParam=0\n");
    form->ShowProtocols({none, dir.filePath("missing.txt")});  // returns at once
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->RowCount(), 0);

    ASSERT_TRUE(
        form->FillProtocolList({none, Write("a.txt", "[BASIC]\nTime=5\nComponent=Welle\n")}));
    ASSERT_EQ(form->RowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "NIO") << "no Result: NIO";
    EXPECT_EQ(Cell(0, 2), "Welle");
    EXPECT_EQ(form->SelectedRow(), 0);
}

// Files handed over from outside that hold no protocol leave the open viewer as it was, and
// say so, instead of an empty list beside the last protocol's curve.
TEST_F(BrowserFormTest, AHandOverWithoutProtocolsLeavesTheListAndSaysSo) {
    Open({Write("a.txt", "[BASIC]\nTime=5\nComponent=Welle\n")});
    QString message;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    form->ShowProtocolsFromOutside({Write("picture.png", "\x89PNG"), dir.filePath("gone.txt")});
    EXPECT_TRUE(message.startsWith("Keine der übergebenen Dateien ist ein Messprotokoll:"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("picture.png"));
    ASSERT_EQ(form->RowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "Welle");
}

TEST_F(BrowserFormTest, ColumnClicksToggleTheSortOrder) {
    const QString a = Write("a.txt", "[BASIC]\nTime=300\nBatch=9\nDevice=10\n");
    const QString b = Write("b.txt", "[BASIC]\nTime=100\nBatch=10\nDevice=9\n");
    const QString c = Write("c.txt", "[BASIC]\nTime=200\nBatch=x\nDevice=100\n");
    ASSERT_TRUE(form->FillProtocolList({a, b, c}));
    const auto paths = [&] {
        QStringList list;
        for (int r = 0; r < form->RowCount(); ++r) {
            list << QFileInfo(form->RowPath(r)).fileName();
        }
        return list;
    };
    EXPECT_EQ(paths(), (QStringList{"b.txt", "c.txt", "a.txt"})) << "filled sorted by date";
    EXPECT_TRUE(HeaderMarked(1));

    ClickColumn(1);
    EXPECT_TRUE(form->SortDescending());
    EXPECT_EQ(paths(), (QStringList{"a.txt", "c.txt", "b.txt"}));
    ClickColumn(1);
    EXPECT_FALSE(form->SortDescending());
    EXPECT_EQ(paths(), (QStringList{"b.txt", "c.txt", "a.txt"}));

    ClickColumn(6);  // device numbers by value: 9, 10, 100
    EXPECT_FALSE(form->SortDescending());
    EXPECT_EQ(paths(), (QStringList{"b.txt", "a.txt", "c.txt"}));
    EXPECT_FALSE(HeaderMarked(1)) << "the old column lost its mark";
    ClickColumn(3);  // batches as text: "10" before "9"
    EXPECT_EQ(paths(), (QStringList{"b.txt", "a.txt", "c.txt"}));
    ClickColumn(3);
    EXPECT_EQ(paths(), (QStringList{"c.txt", "a.txt", "b.txt"}));
}

TEST_F(BrowserFormTest, ShowingDisplaysTheFirstRowWithItsPagesAndCurve) {
    const QString a =
        Write("a.txt", Protocol("Time=1\nResult=1\nErrorcode=2052\nZoom=0 100 0 400\nUnitX=mm\n"
                                "UnitY=N\nPlugins=1\n",
                                30,
                                "[WINDOW]\nWindow1=1 5 10 20 40 0 1 0\nResult1=1 0\n"
                                "[PLUGIN1]\nResult=0 Integral\nValue3=1 5 _ Area\n"));
    Open({a});
    EXPECT_EQ(form->windowTitle(), "Messprotokolle");
    EXPECT_EQ(Status(0), "Messprotokoll 1 von 1");
    EXPECT_EQ(Status(1), "Fensterwerte vorhanden");
    EXPECT_EQ(Status(2),
              "30 Messwerte intern. 8000 Messwerte angefordert. 30 Messwerte übertragen");
    EXPECT_EQ(Find<QLineEdit>("EditErrorCode")->text(), "0x00000804");
    EXPECT_EQ(Find<QLineEdit>("EditErrorCode")->toolTip().count('\n'), 1);
    EXPECT_EQ(Find<ResultImage>("ErrorCodeImage")->Code(), 1);
    EXPECT_EQ(Find<QLineEdit>("EditTotalResult")->text(), "NIO");
    EXPECT_EQ(Find<QLineEdit>("EditDigiResult")->text(), "NIO");
    EXPECT_EQ(Find<QLineEdit>("EditPluginResult")->text(), "IO");
    EXPECT_EQ(Find<QLineEdit>("EditCreator")->text(), "---");
    EXPECT_EQ(Find<QLineEdit>("EditChecksumResult")->text(), "Nicht vorhanden");
    // Each text of the "Extras" page is shown from its start.
    for (const char* name : {"EditTotalResult", "EditDigiResult", "EditPluginResult", "EditCreator",
                             "EditErrorCode", "EditChecksumResult"})
        EXPECT_EQ(Find<QLineEdit>(name)->cursorPosition(), 0) << name;
    auto* checksum = Find<QLineEdit>("EditChecksumResult");
    EXPECT_GE(
        checksum->width(),
        checksum->fontMetrics().horizontalAdvance(QStringLiteral("Datei wurde geändert!")) + 8);
    EXPECT_EQ(Find<QLineEdit>("EditRes1")->text(), "5");
    EXPECT_EQ(Find<QLabel>("LabelRes1")->text(), "Area");
    auto* pages = Find<QTabWidget>("PageControl1");
    EXPECT_TRUE(pages->isTabVisible(2)) << "plug-in page";
    EXPECT_FALSE(pages->isTabVisible(4)) << "no SWITCH";
    EXPECT_FALSE(pages->isTabVisible(5)) << "no NUMERIC";
    EXPECT_EQ(Find<MultiRowTabBar>("TabControlWindow")->tabText(0), "1 (D)");

    TChartData& chart = form->ChartData();
    EXPECT_EQ(chart.ChartControl().CurveCount(), 1);
    EXPECT_EQ(chart.ChartControl().CurvePointCount(0), 30);
    EXPECT_EQ(chart.ChartControl().CurveColor(0), 0x0000FFu) << "NIO red";
    EXPECT_EQ(chart.Window(1).style, 1);
    EXPECT_EQ(chart.Window(1).x2, 10);
    EXPECT_EQ(chart.ActiveWindow(), 1);
    EXPECT_EQ(Bottom(), (AxisRange{0, 100})) << "zoom mode 0: the protocol's zoom";
    EXPECT_FALSE(Find<QPushButton>("ButtonPrint")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("ButtonExport")->isEnabled());
}

TEST_F(BrowserFormTest, PointsGridAppearsWhenTheWindowHasRoomForIt) {
    const QString a = Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\n", 150));
    Open({a}, 600);
    ResizeOuter(670);
    auto* grid = Find<QTableView>("StringGridPoints");
    EXPECT_TRUE(grid->isHidden());
    ResizeOuter(900);
    EXPECT_FALSE(grid->isHidden());
    EXPECT_GE(grid->height(), 76);
    // The grid filled when it appeared: 150 points give 151 rows with the header.
    EXPECT_EQ(grid->model()->rowCount(), 150);
    EXPECT_EQ(grid->model()->index(149, 0).data().toString(), "150");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "X-Wert");
    ResizeOuter(670);
    EXPECT_TRUE(grid->isHidden());
}

// A larger window is room for the curve: extra width goes to the chart and the list (the
// pages take what they lack to show all their tabs), extra height to the chart and the points
// grid beside it. Made narrower again, the window gives the pages' share back first.
TEST_F(BrowserFormTest, ExtraRoomGoesToTheChartAndTheList) {
    const QString a =
        Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\nPlugins=1\nSwitchResult1=1\n", 150,
                                "[WINDOW]\nWindow1=1 5 10 20 40 0 1 0\n"
                                "Result1=1 0\n[PLUGIN1]\nResult=0 Integral\n"
                                "[NUMERIC]\nIdent1=141\nValue1=1\n"));
    ASSERT_TRUE(form->FillProtocolList({a}));
    form->resize(form->minimumSize());
    form->show();
    QApplication::processEvents();
    auto* chart = Find<ChartWidget>("BrowserChart");
    auto* list = Find<QTreeView>("ListView");
    auto* pages = Find<QTabWidget>("PageControl1");
    const QSize chartBefore = chart->size();
    const QSize listBefore = list->size();
    const QSize pagesBefore = pages->size();
    const int tabRow = pages->tabBar()->sizeHint().width();
    ASSERT_LT(pagesBefore.width(), tabRow);  // the tabs scroll at the smallest size
    form->resize(form->size() + QSize(300, 300));
    QApplication::processEvents();
    EXPECT_EQ(chart->width(), chartBefore.width() + 300);
    EXPECT_EQ(list->width() + pages->width(), listBefore.width() + pagesBefore.width() + 300);
    EXPECT_GE(pages->width(), tabRow);
    EXPECT_GT(list->width(), listBefore.width());
    // (The curve's status line takes one line again in the wider window.)
    EXPECT_GE(chart->height(), chartBefore.height() + 300);
    EXPECT_EQ(list->height(), listBefore.height());

    form->resize(form->size() - QSize(300, 300));
    QApplication::processEvents();
    EXPECT_EQ(pages->width(), pagesBefore.width());
    EXPECT_EQ(list->width(), listBefore.width());
}

// The grid takes its height from the window, never the other way round: at any outer
// height the window keeps the size it was given and its minimum size stays.
TEST_F(BrowserFormTest, TheWindowKeepsItsSizeWhateverTheGridShows) {
    const QString a = Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\n", 150));
    Open({a}, 600);
    const QSize minimum = form->minimumSize();
    auto* grid = Find<QTableView>("StringGridPoints");
    for (const int height : {minimum.height(), 671, 700, 760, 900, 1000, 760, 950}) {
        ResizeOuter(height);
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
        const int frame = form->frameGeometry().height() - form->geometry().height();
        const int expected = std::max(height, minimum.height() + frame);
        EXPECT_EQ(form->frameGeometry().height(), expected) << height;
        EXPECT_EQ(form->minimumSize(), minimum) << height;
        if (!grid->isHidden()) {
            EXPECT_EQ(grid->height() % 18, 4) << "whole rows: " << height;
            EXPECT_LE(grid->height(), PointsGridHeight(expected)) << height;
            const QRect inForm(grid->mapTo(form.get(), QPoint(0, 0)), grid->size());
            EXPECT_TRUE(form->rect().contains(inForm)) << height;
        }
    }
    // A tall window has room for the grid.
    EXPECT_FALSE(grid->isHidden());
}

// The grid follows the classic rule, counted from this window's least height (the classic
// window's was 584 pixels), where its room beside the chart is empty: every pixel the window
// grows goes to that room; the grid is hidden up to 86 pixels of room, from 87 pixels 76 pixels
// high, then a row more every 18 pixels, whole rows always, and leaves no more than the rule's
// rounding blank.
TEST_F(BrowserFormTest, PointsGridGrowsRowByRowWithTheWindow) {
    const struct {
        int room, height;
    } rule[] = {{0, 0}, {86, 0}, {87, 76}, {104, 94}, {121, 94}, {122, 112}, {266, 256}};
    for (const auto& r : rule) {
        EXPECT_EQ(PointsGridHeight(kClassicLeastHeight + r.room), r.height) << r.room;
    }
    const QString a = Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\n", 150));
    Open({a}, 600);
    form->resize(1000, form->minimumHeight());
    QApplication::processEvents();
    auto* grid = Find<QTableView>("StringGridPoints");
    auto* room = Find<QWidget>("PointsGridRoom");
    const int least = form->height();
    const int firstRoom = room->height();
    EXPECT_LT(firstRoom, 20);
    for (int extra = 0; extra <= 300; ++extra) {
        form->resize(1000, least + extra);
        QApplication::processEvents();
        ASSERT_EQ(form->height(), least + extra);
        ASSERT_EQ(room->height(), firstRoom + extra) << "all extra height goes to the room";
        const int expected = PointsGridHeight(kClassicLeastHeight + room->height());
        ASSERT_EQ(grid->isHidden(), expected == 0) << extra;
        if (expected > 0) {
            ASSERT_EQ(grid->height(), expected) << extra;
            ASSERT_LT(room->height() - grid->height(), 28) << extra;
        }
    }
}

TEST_F(BrowserFormTest, GridRowsAndReferencePointFollowTheShownValues) {
    MutableSettings().numberFormat =
        NumberFormat{'.', 1, -1};  // one decimal: 0.5 * 2 * 1 = 1.0 but 0.25 * 8 = 2.0
    const QString few = Write("few.txt", Protocol("Time=1\n", 3));
    const QString none = Write("none.txt", "[BASIC]\nTime=2\n[WINDOW]\nWindow1=1 1 2 3 4 0 0 0\n");
    Open({few, none}, 900);
    auto* grid = Find<QTableView>("StringGridPoints");
    EXPECT_EQ(grid->model()->rowCount(), 99) << "fewer points: 100 rows with the header";
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "1.0");
    EXPECT_EQ(grid->model()->index(3, 1).data().toString(), "");
    EXPECT_EQ(form->ChartData().ReferencePoint(), (ValuePoint{0, 0}));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, GridRow(grid, 2));
    EXPECT_EQ(form->ChartData().ReferencePoint(), (ValuePoint{2, 4}));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, GridRow(grid, 2));
    EXPECT_TRUE(form->ChartData().CrosshairVisible());
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxCrosshair")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("EditRefY")->text(), "4.0");

    // Moving through the grid with the keys moves the reference point too.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(form->ChartData().ReferencePoint(), (ValuePoint{1, 2}));

    // A protocol without a curve: no windows in the chart, the defaults in the grid, and the
    // reference point stays.
    Select(1);
    EXPECT_EQ(Status(2), "Keine Messkurve aufgezeichnet.");
    EXPECT_EQ(form->ChartData().Window(1).style, 0);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "");
    EXPECT_EQ(form->ChartData().ReferencePoint(), (ValuePoint{1, 2}));
}

TEST_F(BrowserFormTest, BundlingFollowsTheCompareSetting) {
    const QString a = Write("a.txt", Protocol("Time=1\nComponent=Welle\nResult=0\n", 10));
    const QString b = Write("b.txt", Protocol("Time=2\nComponent=welle\n", 10));
    const QString c = Write("c.txt", Protocol("Time=3\nComponent=Welle\n", 10));
    const QString d = Write("d.txt", Protocol("Time=4\nComponent=Achse\n", 10));
    Open({a, b, c, d});
    Select(2);  // c.txt
    auto* bundle = Find<QCheckBox>("CheckBoxBundle");
    bundle->click();
    ASSERT_TRUE(bundle->isChecked());
    const Chart& chart = form->ChartData().ChartControl();
    ASSERT_EQ(chart.CurveCount(), 2) << "Compare 0: only the exact component Welle";
    EXPECT_EQ(chart.CurveColor(0), 0x008000u) << "a.txt is IO";
    EXPECT_EQ(chart.CurveColor(1), 0x0000FFu) << "the selected one on top";
    EXPECT_FALSE(List()->isEnabled());

    bundle->click();
    ASSERT_FALSE(bundle->isChecked());
    EXPECT_EQ(chart.CurveCount(), 1);
    EXPECT_TRUE(List()->isEnabled());

    MutableSettings().values.compare = 1;
    bundle->click();
    ASSERT_TRUE(bundle->isChecked());
    EXPECT_EQ(chart.CurveCount(), 4);
    EXPECT_EQ(form->SelectedRow(), 2);

    Find<QPushButton>("ButtonStandard")->click();
    EXPECT_FALSE(bundle->isChecked());
    EXPECT_EQ(chart.CurveCount(), 1);
}

TEST_F(BrowserFormTest, ZoomToolKeepsAManualZoomExceptInModeZero) {
    const QString a = Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\n", 10));
    const QString b = Write("b.txt", Protocol("Time=2\nZoom=0 50 0 200\n", 10));
    Open({a, b});
    Find<QToolButton>("ButtonZoomTool")->click();
    EXPECT_EQ(form->ChartData().Tool(), ChartTool::Zoom);
    auto* zoom = Find<QComboBox>("ComboBoxZoom");

    // Mode 0: each protocol's own zoom.
    form->ChartData().ApplyZoom({10, 20, 30, 40});
    Select(1);
    EXPECT_EQ(Bottom(), (AxisRange{0, 50}));

    // Mode 1: a manual zoom survives stepping.
    QTest::keyClick(zoom, Qt::Key_Down);
    ASSERT_EQ(zoom->currentIndex(), 1);
    form->ChartData().ApplyZoom({10, 20, 30, 40});
    Select(0);
    EXPECT_EQ(Bottom(), (AxisRange{10, 20}));

    // With the measure tool the zoom mode is applied anew for every protocol.
    Find<QToolButton>("ButtonMeasureTool")->click();
    Select(1);
    EXPECT_NE(Bottom(), (AxisRange{10, 20}));
}

// Stepping on keeps what the next protocol shares with the last one; nothing of the last
// one may stay behind.
TEST_F(BrowserFormTest, SteppingThroughProtocolsShowsEachOnesOwnValues) {
    const std::string plugin = "Plugins=1\n";
    const QString a = Write("a.txt", Protocol("Time=1\nResult=0\nErrorcode=2052\n" + plugin, 10,
                                              "[WINDOW]\nWindow1=1 5 10 20 40 0 1 0\n"
                                              "Result1=1 0\n[PLUGIN1]\nResult=0 Integral\n"
                                              "Value3=1 5 _ Area\n"));
    const QString b = Write("b.txt", Protocol("Time=2\nResult=1\n" + plugin, 10,
                                              "[PLUGIN1]\nResult=0 Integral\n"
                                              "Value3=1 7 _ Area\n"));
    const QString c = Write("c.txt", Protocol("Time=3\nResult=1\n", 10));
    Open({a, b, c});
    auto* pages = Find<QTabWidget>("PageControl1");
    auto* total = Find<QLineEdit>("EditTotalResult");
    auto* errorCode = Find<QLineEdit>("EditErrorCode");
    auto* pluginValue = Find<QLineEdit>("EditRes1");
    const auto windowIcon = [&] {
        return Find<MultiRowTabBar>("TabControlWindow")->findChildren<QToolButton*>()[0]->icon();
    };
    EXPECT_EQ(total->text(), "IO");
    EXPECT_EQ(pluginValue->text(), "5");
    EXPECT_FALSE(windowIcon().isNull());
    EXPECT_FALSE(errorCode->toolTip().isEmpty());
    pluginValue->selectAll();

    form->DisplayProtocol(1, false, true);
    EXPECT_EQ(total->text(), "NIO");
    EXPECT_EQ(pluginValue->text(), "7") << "same plug-in tab, its own value";
    EXPECT_TRUE(windowIcon().isNull()) << "no window results";
    EXPECT_TRUE(errorCode->toolTip().isEmpty());
    EXPECT_TRUE(pages->isTabVisible(2));

    form->DisplayProtocol(2, false, true);
    EXPECT_FALSE(pages->isTabVisible(2)) << "no plug-ins";

    form->DisplayProtocol(0, false, true);
    EXPECT_TRUE(pages->isTabVisible(2));
    EXPECT_EQ(total->text(), "IO");
    EXPECT_EQ(pluginValue->text(), "5");
    EXPECT_FALSE(windowIcon().isNull());
    EXPECT_FALSE(errorCode->toolTip().isEmpty());
}

TEST_F(BrowserFormTest, SortingKeepsTheShownProtocolAndTellsItsNewPlace) {
    const QString a = Write("a.txt", Protocol("Time=1\nBatch=2\n", 5));
    const QString b = Write("b.txt", Protocol("Time=2\nBatch=1\n", 5));
    const QString c = Write("c.txt", Protocol("Time=3\nBatch=3\n", 5));
    Open({a, b, c});
    Select(0);  // a
    EXPECT_EQ(Status(0), "Messprotokoll 1 von 3");
    ClickColumn(3);  // by batch: b, a, c
    EXPECT_EQ(Status(0), "Messprotokoll 2 von 3");
    ClickColumn(3);  // descending: c, a, b
    EXPECT_EQ(Status(0), "Messprotokoll 2 von 3");
    ClickColumn(1);  // by date: a, b, c
    EXPECT_EQ(Status(0), "Messprotokoll 1 von 3");
    ClickColumn(1);  // c, b, a
    EXPECT_EQ(Status(0), "Messprotokoll 3 von 3");
}

TEST_F(BrowserFormTest, TheErrorCodeHintGoesWhenSteppingOn) {
    const QString a = Write("a.txt", Protocol("Time=1\nErrorcode=2052\n", 5));
    const QString b = Write("b.txt", Protocol("Time=2\nErrorcode=0\n", 5));
    Open({a, b});
    Find<QTabWidget>("PageControl1")->setCurrentIndex(3);  // "Extras"
    const auto wait = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    wait(100);  // the window settles (focus and activation would hide any hint)
    auto* errorCode = Find<QLineEdit>("EditErrorCode");
    const QPoint on = errorCode->mapToGlobal(errorCode->rect().center());
    QCursor::setPos(on);
    QToolTip::showText(on, errorCode->toolTip(), errorCode);
    ASSERT_TRUE(QToolTip::isVisible());
    Select(1);
    wait(500);  // Qt fades a hint out within a moment
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(errorCode->toolTip(), "Messung in Ordnung");
}

// At its default size the viewer cuts no text of the status bar or of the "Numerisch" page,
// in any language.
TEST_F(BrowserFormTest, StatusPanelsAndNumericNamesFitInEveryLanguage) {
    ASSERT_TRUE(AppDictionary().LoadFile(SCOPRA_PROGRAM_DIR "/Scopra.mld"));
    InstallDictionary();
    // The longest names: switching points, window values, bounce times.
    const std::string numeric =
        "[NUMERIC]\nIdent4=141 140 142 143 144 145 146 88 128 147\n"
        "Value4=-1234.5 2 3 4 5 6 7 8 9 10\nIdent5=139 8 133 134 135 136 137 138 139 147\n"
        "Value5=1 2 3 4 5 6 7 8 9 10\n";
    const QString a = Write("a.txt", Protocol("Time=1\nUnitX=mm\nUnitY=kN\n", 7955,
                                              "[WINDOW]\nWindow1=1 5 10 20 40 0 1 0\n" + numeric));
    QStringList paths;
    for (int i = 0; i < 120; ++i) {
        paths << a;  // three-digit positions
    }
    for (int language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        form = std::make_unique<TBrowserForm>();  // at its default size
        ASSERT_TRUE(form->FillProtocolList(paths));
        form->show();
        form->DisplayProtocol(118, false, true);
        auto* pages = Find<QTabWidget>("PageControl1");
        pages->setCurrentIndex(5);
        QApplication::processEvents();
        auto* bar = Find<QWidget>("StatusBar1");
        for (int panel = 0; panel < 3; ++panel) {
            auto* label = Find<QLabel>(qPrintable(QStringLiteral("StatusPanel%1").arg(panel)));
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(label->text()))
                << language << ": " << label->text().toStdString();
            EXPECT_LE(label->mapTo(bar, QPoint(label->width(), 0)).x(), bar->width()) << language;
        }
        auto* grid = Find<QTableWidget>("StringGridNumeric");
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << language;
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < 2; ++c) {
                const QString text = grid->item(r, c)->text();
                const QRect cell =
                    grid->visualRect(grid->model()->index(r, c)).adjusted(3, 0, -3, 0);
                const QRect needed = grid->fontMetrics().boundingRect(
                    cell, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text);
                EXPECT_TRUE(cell.contains(needed))
                    << language << " row " << r << ": " << text.toStdString();
            }
        }
    }
    SetUiLanguage(0);
    AppDictionary().Clear();
}

// "Drucken ..." and "Exportieren ..." send the rows as values: every path in list order and
// which rows are marked; what the dialogs then cover is theirs to choose.
TEST_F(BrowserFormTest, PrintAndExportSendThePathsAndTheSelection) {
    const QString a = Write("a.txt", Protocol("Time=3\n", 0));
    const QString b = Write("b.txt", Protocol("Time=1\n", 0));
    const QString c = Write("c.txt", Protocol("Time=2\n", 0));
    Open({a, b, c});
    List()->clearSelection();
    AlsoSelect(2);
    AlsoSelect(0);
    std::vector<std::pair<QStringList, QList<bool>>> sent;
    const auto record = [&sent](const QStringList& paths, const QList<bool>& selected) {
        sent.emplace_back(paths, selected);
    };
    QObject::connect(form.get(), &TBrowserForm::printRequested, record);
    QObject::connect(form.get(), &TBrowserForm::exportRequested, record);
    Find<QPushButton>("ButtonExport")->click();
    Find<QPushButton>("ButtonPrint")->click();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& [paths, selected] : sent) {
        EXPECT_EQ(paths, (QStringList{b, c, a}));  // by date
        EXPECT_EQ(selected, (QList<bool>{true, false, true}));
    }
}

// A double click opens the row's file in the desktop's program for it; when there is none,
// the user is told so instead of nothing happening.
TEST_F(BrowserFormTest, DoubleClickSaysWhenNoProgramOpensTheFile) {
    const QString a = Write("a.txt", Protocol("Time=1\n", 0));
    Open({a});
    QStringList opened;
    bool haveProgram = true;
    form->OpenWithDesktop = [&](const QString& path) {
        opened << path;
        return haveProgram;
    };
    QStringList messages;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&messages] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    closer.start(5);
    // The list's double click on the first row.
    const auto doubleClick = [this] { emit List()->doubleClicked(List()->model()->index(0, 0)); };
    doubleClick();
    EXPECT_EQ(opened, QStringList{a});
    EXPECT_TRUE(messages.isEmpty());
    haveProgram = false;
    doubleClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("a.txt"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("kein Programm")));
}

// Nothing is cut in any language, at the default size and maximised: the switch test's names,
// the status panels, the pages' tabs, the tools. At the smallest size the tab row scrolls, but
// every other text is whole (the curve's status takes a second line).
TEST_F(BrowserFormTest, NoTextIsCutInAnyLanguageAtTheDefaultTheLargestAndTheSmallestSize) {
    ASSERT_TRUE(AppDictionary().LoadFile(SCOPRA_PROGRAM_DIR "/Scopra.mld"));
    InstallDictionary();
    const QString a = Write(
        "a.txt", Protocol("Time=1\nUnitX=mm\nUnitY=kN\nSwitchResult1=1\nPlugins=1\n", 7955,
                          "[WINDOW]\nWindow1=1 5 10 20 40 0 1 0\n[PLUGIN1]\nResult=0 Integral\n"
                          "[NUMERIC]\nIdent1=141 140\nValue1=1 2\n"));
    for (int language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        form = std::make_unique<TBrowserForm>();
        ASSERT_TRUE(form->FillProtocolList({a}));
        const QSize sizes[] = {form->size(), QSize(1280, 1000), form->minimumSize()};
        form->show();
        auto* pages = Find<QTabWidget>("PageControl1");
        for (const QSize& size : sizes) {
            form->resize(size);
            QApplication::processEvents();
            const bool smallest = &size == &sizes[2];
            for (int page = 0; page < pages->count(); ++page) {
                if (!pages->isTabVisible(page)) {
                    continue;
                }
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                QStringList cut = CutTexts(form.get());
                if (smallest) {
                    for (int tab = 0; tab < pages->count(); ++tab) {
                        cut.removeAll(pages->tabText(tab));
                    }
                }
                EXPECT_EQ(cut, QStringList()) << "language " << language << ", " << size.width()
                                              << " x " << size.height() << ", page " << page;
            }
        }
    }
    SetUiLanguage(0);
    AppDictionary().Clear();
}

TEST(LineEditText, LeavesAFieldAsSetTextWould) {
    test::EnsureApp();
    QLineEdit edit;
    edit.setReadOnly(true);
    SetLineText(&edit, QStringLiteral("12.5 mm"));
    EXPECT_EQ(edit.text(), "12.5 mm");
    EXPECT_EQ(edit.cursorPosition(), 7);
    // The same text again: the selection goes and the cursor is put back, as setText does.
    edit.setSelection(0, 4);
    edit.setCursorPosition(2);
    edit.setSelection(1, 3);
    SetLineText(&edit, QStringLiteral("12.5 mm"));
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_EQ(edit.cursorPosition(), 7);
    SetLineText(&edit, QStringLiteral("12.5 mm"), 0);
    EXPECT_EQ(edit.cursorPosition(), 0);
    // An editable field loses its changes and undo history as with setText.
    edit.setReadOnly(false);
    edit.insert(QStringLiteral("x"));
    edit.setText(QStringLiteral("12.5 mm"));
    edit.setModified(true);
    SetLineText(&edit, QStringLiteral("12.5 mm"));
    EXPECT_FALSE(edit.isModified());
}

TEST_F(BrowserFormTest, WindowTabsSelectTheActiveWindowAndFillTheRows) {
    const QString a = Write("a.txt", Protocol("Time=1\nUnitX=mm\nUnitY=N\n", 10,
                                              "[WINDOW]\nWindow3=3 1 2 3 4 0 0 0\n"
                                              "Result3=3 0 1 2 3 4 5 6 7 8 2.5\n"));
    Open({a});
    auto* tabs = Find<MultiRowTabBar>("TabControlWindow");
    tabs->clickTab(2);
    EXPECT_EQ(form->ChartData().ActiveWindow(), 3);
    EXPECT_EQ(Find<QLabel>("LabelWindowName")->text(), "Fenster 3 Gradient");
    EXPECT_EQ(Find<QLabel>("LabelResult4")->text(), "Steigung");
    EXPECT_EQ(Find<QLineEdit>("EditResult4a")->text(), "2.5 N/mm");
    EXPECT_TRUE(Find<QLineEdit>("EditResult4b")->isHidden());
    EXPECT_TRUE(Find<QLineEdit>("EditResult5a")->isHidden());
    // The selected tab stays when the protocol is shown again.
    form->DisplayProtocol(0, false, true);
    EXPECT_EQ(form->ChartData().ActiveWindow(), 3);
}

TEST_F(BrowserFormTest, ResetRestoresToolsAndMeasureFieldsFollowTheChart) {
    const QString a = Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\nUnitX=mm\n", 10));
    Open({a});
    Find<QToolButton>("ButtonZoomTool")->click();
    auto* crosshair = Find<QCheckBox>("CheckBoxCrosshair");
    crosshair->click();
    ASSERT_TRUE(crosshair->isChecked());
    EXPECT_TRUE(form->ChartData().CrosshairVisible());
    form->ChartData().SetZoomMode(2);
    form->ChartData().Update();
    EXPECT_EQ(Find<QComboBox>("ComboBoxZoom")->currentIndex(), 2);

    Find<QPushButton>("ButtonStandard")->click();
    EXPECT_EQ(form->ChartData().Tool(), ChartTool::Measure);
    EXPECT_TRUE(Find<QToolButton>("ButtonMeasureTool")->isChecked());
    EXPECT_FALSE(form->ChartData().CrosshairVisible());
    EXPECT_FALSE(crosshair->isChecked());
    EXPECT_EQ(form->ChartData().ZoomMode(), 0);
    EXPECT_EQ(Find<QComboBox>("ComboBoxZoom")->currentIndex(), 0);

    form->ChartData().SetReferencePoint(12.5, 3);
    form->ChartData().Update();
    EXPECT_EQ(Find<QLineEdit>("EditRefX")->text(), "12.5 mm");
    EXPECT_EQ(Find<QLineEdit>("EditDistX")->text(), "12.5 mm");
}

// The measuring fields belong to the protocol they were taken in: stepping to a protocol in
// other units (with the points grid hidden, nothing measures anew) leaves them empty; the next
// measurement shows the new units. The same protocol shown again keeps them.
TEST_F(BrowserFormTest, MeasuringFieldsAreClearedWhenTheProtocolOrItsUnitsChange) {
    const QString mm = Write("mm.txt", Protocol("Time=1\nUnitX=mm\nUnitY=N\n", 10));
    const QString um = Write("um.txt", Protocol("Time=2\nUnitX=\xB5m\nUnitY=kN\n", 10));
    Open({mm, um}, 600);
    ASSERT_TRUE(Find<QTableView>("StringGridPoints")->isHidden());
    const char* fields[] = {"EditRefX",  "EditRefY", "EditDistX",
                            "EditDistY", "EditPosX", "EditPosY"};
    const auto measure = [this] {
        form->ChartData().SetReferencePoint(12.5, 3);
        form->ChartData().Update();
    };
    measure();
    ASSERT_EQ(Find<QLineEdit>("EditRefX")->text(), "12.5 mm");
    form->DisplayProtocol(0, false, true);
    EXPECT_EQ(Find<QLineEdit>("EditRefX")->text(), "12.5 mm");

    Select(1);
    for (const char* name : fields) {
        EXPECT_EQ(Find<QLineEdit>(name)->text(), "") << name;
    }
    measure();
    EXPECT_EQ(Find<QLineEdit>("EditRefX")->text(), "12.5 µm");
    EXPECT_EQ(Find<QLineEdit>("EditRefY")->text(), "3 kN");
}

TEST_F(BrowserFormTest, MarkersLineStyleRedrawsTheSelectedProtocol) {
    const QString a = Write("a.txt", Protocol("Time=1\n", 10));
    Open({a});
    auto* style = Find<QComboBox>("ComboBoxLineStyle");
    QTest::keyClick(style, Qt::Key_Down);
    ASSERT_EQ(style->currentIndex(), 1);
    auto& surface = Find<ChartWidget>("BrowserChart")->Surface();
    EXPECT_EQ(surface.CurveCount(), 1);
    EXPECT_EQ(surface.CurveKindOf(0), CurveKind::Markers);
    EXPECT_EQ(surface.CurvePointCount(0), 10);
}

TEST_F(BrowserFormTest, ClosingDeletesTheRows) {
    const QString a = Write("a.txt", Protocol("Time=1\n", 10));
    Open({a});
    form->reject();
    EXPECT_EQ(form->RowCount(), 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(BrowserFormTest, MouseOnTheChartDrivesTheTools) {
    const QString a = Write("a.txt", Protocol("Time=1\nZoom=0 100 0 400\nUnitX=mm\n", 10));
    Open({a});
    auto* chart = Find<ChartWidget>("BrowserChart");
    const auto send = [chart](QEvent::Type type, Qt::MouseButton button, QPoint at,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), chart->mapToGlobal(QPointF(at)), button, held,
                          modifiers);
        QApplication::sendEvent(chart, &event);
    };
    const PixelRect plot = chart->Surface().PlotRect();
    const QPoint middle((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);

    // Measure tool: a right click sets the reference point and turns the crosshair on.
    send(QEvent::MouseButtonPress, Qt::RightButton, middle);
    send(QEvent::MouseButtonRelease, Qt::RightButton, middle);
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxCrosshair")->isChecked());
    EXPECT_NEAR(form->ChartData().ReferencePoint().x, 50, 1);
    EXPECT_FALSE(Find<QLineEdit>("EditRefX")->text().isEmpty());

    // Zoom tool: a left drag zooms to the rectangle.
    Find<QToolButton>("ButtonZoomTool")->click();
    send(QEvent::MouseButtonPress, Qt::LeftButton, middle);
    send(QEvent::MouseMove, Qt::LeftButton, middle + QPoint(40, 30));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, middle + QPoint(40, 30));
    const AxisRange x = Bottom();
    EXPECT_NEAR(x.min, 50, 1);
    EXPECT_LT(x.max, 100);
    // A click zooms in around the point (animated; the axes report the target at once).
    const double width = x.max - x.min;
    send(QEvent::MouseButtonPress, Qt::LeftButton, middle);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, middle);
    EXPECT_NEAR(Bottom().max - Bottom().min, width * 0.8, width * 1e-9);
}

TEST(ResultIcons, FacesAndTrianglesInTheirColoursAtAnySize) {
    test::EnsureApp();
    for (const int size : {16, 32}) {
        const QImage ok = ResultIcon(0).pixmap(size, size).toImage();
        const QImage nok = ResultIcon(1).pixmap(size, size).toImage();
        const QImage none = ResultIcon(2).pixmap(size, size).toImage();
        const QPoint cheek(size / 4, size / 2);
        EXPECT_GT(ok.pixelColor(cheek).green(), ok.pixelColor(cheek).red() + 60) << size;
        EXPECT_GT(nok.pixelColor(cheek).red(), nok.pixelColor(cheek).green() + 60) << size;
        const QColor grey = none.pixelColor(cheek);
        EXPECT_LT(std::abs(grey.red() - grey.green()), 10) << size;
        const QImage up = ResultIcon(3).pixmap(size, size).toImage();
        const QImage down = ResultIcon(4).pixmap(size, size).toImage();
        // The triangle pointing up is wide at the bottom, the one pointing down at the top.
        const int low = size * 11 / 16 - 1;
        const int high = size * 5 / 16;
        EXPECT_GT(up.pixelColor(size / 4, low).alpha(), 0) << size;
        EXPECT_EQ(up.pixelColor(size / 4, high).alpha(), 0) << size;
        EXPECT_GT(down.pixelColor(size / 4, high).alpha(), 0) << size;
    }
    EXPECT_TRUE(ResultIcon(5).isNull());
    EXPECT_TRUE(ResultIcon(-1).isNull());
}

}  // namespace
}  // namespace scopra
