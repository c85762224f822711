// The open dialog on the offscreen platform: search page, browse page, progress box.
#include "selection/file_dialog_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "archive_fixture.h"
#include "frame/folder_chooser.h"
#include "frame/settings.h"
#include "frame/window_positions.h"
#include "qt_test_environment.h"
#include "selection/abort_form.h"
#include "selection/archive_search.h"
#include "selection/browse_layout.h"
#include "selection/browse_list_model.h"
#include "selection/browse_page.h"
#include "selection/checked_date_edit.h"
#include "selection/folder_tree.h"
#include "selection/found_list_model.h"
#include "selection/measure_date_text.h"
#include "selection/protocol_list_view.h"
#include "selection/search_page.h"
#include "util/dates.h"
#include "util/translate.h"

namespace scopra {
namespace {

using testing::At;

// Answers "Anderer Pfad ..." as a user of the folder selection dialog would.
class FakeFolderChooser : public FolderChooser {
  public:
    // Records every caption asked for; an empty answer stands for Cancel and leaves *folder
    // untouched.
    bool ChooseFolder(const QString& caption, QString* folder) override {
        captions.push_back(caption);
        if (answer.isEmpty())
            return false;
        *folder = answer;
        return true;
    }
    QString answer;  // empty: the user cancels
    QStringList captions;
};

// A double click as the mouse makes it: press, release, double click, release.
void DoubleClick(QWidget* viewport, QPoint pos) {
    // Press and double click carry the held left button, the releases carry none, as a real mouse
    // reports them.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // Global position is mapped from the viewport so that code reading either coordinate sees
        // the same point.
        QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// Writes a minimal BASIC section as Latin-1 bytes with the given result and time and a fixed
// caption; the parent folders are made first.
void WriteProtocol(const QString& path, int32_t time, int32_t result) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[BASIC]\r\nResult=%1\r\nTime=%2\r\nCaption=Presse\r\n")
                   .arg(result)
                   .arg(time)
                   .toLatin1());
}

// Each test gets a fresh temp folder with four protocols, points the settings' data folder at it,
// and fixes the folder tree's environment and the search page's clock.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // root_ has no trailing slash; data_ ends in one, which some expectations below rely on.
        root_ = test::NewTempFolder(QStringLiteral("dialog"));
        data_ = root_ + QStringLiteral("/Data/");
        // Three day folders: 11 and 15 March fall in the week of the fixed Sunday, 18 March does
        // not; results 0, 1 and 2 cover IO, NIO and plugin NIO.
        WriteProtocol(data_ + "2024/0315/Welle/A1~002.txt", At(2024, 3, 15, 10), 1);
        WriteProtocol(data_ + "2024/0315/Welle/A1~001.txt", At(2024, 3, 15, 9), 0);
        WriteProtocol(data_ + "2024/0318/Lager/B2~001.txt", At(2024, 3, 18, 8), 2);
        WriteProtocol(data_ + "2024/0311/Lager/B2~000.txt", At(2024, 3, 11, 8), 0);
        // The dialog takes its search folder from this setting when shown, as the defaults test
        // checks.
        MutableSettings().absoluteDataDir = data_.toStdString();

        // An empty mount table and the temp folder as desktop keep the tree from reflecting the
        // machine it runs on.
        TFolderTree::Environment env;
        env.desktopPath = root_;
        env.mountTable = [] { return std::string(); };
        Tree()->SetEnvironment(env);
        Browser()->SetDocumentsFolder(root_);
        // Every protocolsChosen signal is stored, so a test can count how many times files were
        // handed over and which.
        QObject::connect(&form_, &TFileDialogForm::protocolsChosen,
                         [this](const QStringList& paths) { handedOver_.push_back(paths); });
        // Date presets are computed from this clock, never from the real date.
        Searcher()->SetTodayClock([] { return CalendarDay{2024, 3, 17}; });  // a Sunday
    }
    void TearDown() override { form_.hide(); }

    template <class T>
    T* Child(const char* name) {
        T* child = form_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    TFolderTree* Tree() { return form_.findChild<TFolderTree*>(QStringLiteral("SFolderTree")); }
    SearchPage* Searcher() { return form_.SearchPageWidget(); }
    BrowsePage* Browser() { return form_.BrowsePageWidget(); }
    // A click on a list's column header.
    void ClickHeader(const char* list, int column) {
        // Clicks five pixels into the column's header section, halfway down its height.
        QHeaderView* header = Child<ProtocolListView>(list)->ReportView()->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    // A folder typed into the browse page's edit, then Enter.
    void GoTo(const QString& folder) {
        // Clears first, so that the typed folder replaces what the page already shows.
        auto* edit = Child<QLineEdit>("SEditDirectory");
        edit->clear();
        QTest::keyClicks(edit, folder);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Names in the order the model holds them, which is the order shown.
    QStringList FoundNames() {
        QStringList names;
        for (int row = 0; row < Searcher()->FoundModel()->rowCount(); ++row)
            names << QString::fromStdString(Searcher()->FoundModel()->Row(row).fileName);
        return names;
    }
    QStringList BrowseNames() {
        QStringList names;
        for (int row = 0; row < Browser()->BrowseModel()->rowCount(); ++row)
            names << QString::fromStdString(Browser()->BrowseModel()->Entry(row).name);
        return names;
    }
    void ChooseRange(DateRange range) {
        // A key press emits the combo's activated signal as setCurrentIndex alone does not.
        // Example: index 3 is set to 2 first, then Down reaches 3; index 0 starts at 1 and goes
        // Up.
        auto* combo = Child<QComboBox>("AComboRange");
        // As the arrow keys choose it: from the entry above (or below the first one).
        const int index = static_cast<int>(range);
        combo->setCurrentIndex(index == 0 ? 1 : index - 1);
        QTest::keyClick(combo, index == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    // "Suchen", and back once the search has ended.
    void Search() {
        // The search runs off the GUI thread, so the test waits for it to end before reading
        // results.
        Child<QPushButton>("AButtonSearch")->click();
        ASSERT_TRUE(test::WaitUntil([this] { return !Searcher()->Searching(); }));
    }
    void Select(ProtocolListView* view, std::initializer_list<int> rows) {
        // Selects whole rows through their first column, replacing any earlier selection.
        QItemSelectionModel* selection = view->SelectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(view->ReportView()->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString root_;
    QString data_;
    TFileDialogForm form_;
    // One entry for each protocolsChosen signal, holding the paths it carried.
    std::vector<QStringList> handedOver_;
};

TEST_F(FileDialogTest, ShowsTheSearchPageWithItsDefaults) {
    form_.ShowDialog();
    EXPECT_EQ(form_.windowTitle(), "Protokolle öffnen");
    // The dialog's minimum size; the placement test expects a fresh form to open at exactly this
    // size.
    EXPECT_EQ(form_.minimumSize(), QSize(546, 436));
    EXPECT_EQ(Child<QLineEdit>("AEditComp")->text(), "*");
    EXPECT_EQ(Child<QComboBox>("AComboRange")->currentText(), "beliebiges Datum");
    EXPECT_EQ(Child<QComboBox>("AComboRange")->count(), 9);
    EXPECT_EQ(Child<QComboBox>("AComboStatus")->currentText(), "IO + NIO");
    EXPECT_FALSE(Child<CheckedDateEdit>("ADateFirst")->isEnabled());
    EXPECT_FALSE(Child<CheckedDateEdit>("ADateLast")->Checked());
    EXPECT_FALSE(Child<QPushButton>("AButtonOpen")->isEnabled());
    // With no rows yet the toggle offers "Abwählen", the text that goes with checked rows.
    EXPECT_EQ(Child<QPushButton>("AButtonCheck")->text(), "Abwählen");
    EXPECT_EQ(Child<QPushButton>("AButtonCancel")->text(), "Schließen");
    EXPECT_EQ(form_.StatusText(), "Keine Dateien gefunden");
    EXPECT_EQ(Searcher()->DataDirectory(), data_);
}

TEST_F(FileDialogTest, DatePresetsFollowTheClock) {
    form_.ShowDialog();
    // From Sunday 17 March last week is 4 to 10 March, both ends checked.
    ChooseRange(DateRange::LastWeek);
    auto* first = Child<CheckedDateEdit>("ADateFirst");
    auto* last = Child<CheckedDateEdit>("ADateLast");
    EXPECT_TRUE(first->isEnabled() && last->isEnabled());
    EXPECT_EQ(first->Date(), (CalendarDay{2024, 3, 4}));
    EXPECT_EQ(last->Date(), (CalendarDay{2024, 3, 10}));
    EXPECT_TRUE(first->Checked() && last->Checked());

    // Yesterday sets only the first date; the second picker is unchecked but keeps 10 March.
    ChooseRange(DateRange::Yesterday);
    EXPECT_EQ(first->Date(), (CalendarDay{2024, 3, 16}));
    EXPECT_FALSE(last->Checked());
    EXPECT_EQ(last->Date(), (CalendarDay{2024, 3, 10}));  // unchanged

    ChooseRange(DateRange::AnyDate);
    EXPECT_FALSE(first->isEnabled() || last->isEnabled());
    EXPECT_FALSE(first->Checked() || last->Checked());
}

TEST_F(FileDialogTest, SearchListsSortedByDateAndOpensTheCheckedRows) {
    form_.ShowDialog();
    // All four protocols are found, ascending by measuring date: 11 March, 15 March at 9 and 10,
    // then 18 March.
    Search();
    EXPECT_EQ(FoundNames(), QStringList({"B2~000.txt", "A1~001.txt", "A1~002.txt", "B2~001.txt"}));
    EXPECT_EQ(Searcher()->FoundCount(), 4);
    EXPECT_EQ(form_.StatusText(), "4 Dateien gefunden");
    EXPECT_EQ(Searcher()->FoundModel()->Marker(FoundListModel::kMeasureDate),
              SortMarker::Ascending);
    EXPECT_TRUE(Child<QPushButton>("AButtonOpen")->isEnabled());
    EXPECT_FALSE(form_.AbortForm()->isVisible());
    // Row 1 is A1~001, so its folder column shows the path below the data folder.
    const QModelIndex folder = Searcher()->FoundModel()->index(1, FoundListModel::kFolder);
    EXPECT_EQ(folder.data().toString(), "2024/0315/Welle");
    // Row 2 is A1~002 with result 1.
    EXPECT_EQ(Searcher()->FoundModel()->index(2, FoundListModel::kResult).data().toString(), "NIO");

    // Unchecking two selected rows with the toggle, then opening the rest in list order.
    auto* view = Child<ProtocolListView>("AFileView");
    // Rows 0 and 2 are checked, so the toggle unchecks both and then offers "Auswählen".
    Select(view, {0, 2});
    auto* check = Child<QPushButton>("AButtonCheck");
    check->click();
    EXPECT_EQ(check->text(), "Auswählen");
    EXPECT_FALSE(Searcher()->FoundModel()->Checked(0));
    EXPECT_FALSE(Searcher()->FoundModel()->Checked(2));
    EXPECT_TRUE(Searcher()->FoundModel()->Checked(1));
    Select(view, {1});  // a checked row puts the toggle up again
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(check->text(), "Abwählen");

    // Only rows 1 and 3 are still checked; they go out together in list order.
    Child<QPushButton>("AButtonOpen")->click();
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0], QStringList({data_ + "2024/0315/Welle/A1~001.txt",
                                           data_ + "2024/0318/Lager/B2~001.txt"}));
    EXPECT_EQ(form_.SelectedFiles(), handedOver_[0]);
    EXPECT_TRUE(form_.isVisible());  // the dialog stays open behind the viewer

    // Nothing is checked now: Open hands nothing over and says why in the status bar.
    for (int row = 0; row < 4; ++row)
        Searcher()->FoundModel()->SetChecked(row, false);
    Child<QPushButton>("AButtonOpen")->click();
    EXPECT_EQ(handedOver_.size(), 1u);  // nothing checked: nothing opens, and the user is told
    EXPECT_EQ(form_.StatusText(), "Keine Datei angehakt: geöffnet werden nur angehakte Dateien");
}

TEST_F(FileDialogTest, DoubleClickOnAFoundRowOpensThatRowInTheViewer) {
    form_.ShowDialog();
    Search();
    // Row 1 is unchecked before the double click, to show the click opens it regardless.
    Searcher()->FoundModel()->SetChecked(1, false);  // checked or not, the row clicked opens
    QTreeView* report = Child<ProtocolListView>("AFileView")->ReportView();
    const QModelIndex date = Searcher()->FoundModel()->index(1, FoundListModel::kMeasureDate);
    // Double click on the date cell of row 1, away from the check box.
    DoubleClick(report->viewport(), report->visualRect(date).center());
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0], QStringList{data_ + "2024/0315/Welle/A1~001.txt"});

    // Two quick clicks on a check box only toggle it.
    QStyleOptionViewItem option;
    // Asks the style where the check indicator of row 2 is drawn, so the clicks land on the box
    // itself.
    option.initFrom(report);
    option.rect = report->visualRect(Searcher()->FoundModel()->index(2, FoundListModel::kFileName));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect check =
        report->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, report);
    DoubleClick(report->viewport(), check.center());
    EXPECT_EQ(handedOver_.size(), 1u);
    EXPECT_TRUE(Searcher()->FoundModel()->Checked(2));  // toggled twice
}

// 300 results in the list style: every one can be scrolled to, each with its whole name.
TEST_F(FileDialogTest, ListStyleShowsEveryResultWithItsWholeName) {
    // 300 extra protocols one second apart on 20 March; every third name has the short batch "X",
    // the rest "LONGBATCH", and all a six-digit number, e.g. i=4 gives "KLONGBATCH~000004.txt".
    for (int i = 0; i < 300; ++i)
        WriteProtocol(
            data_ + QStringLiteral("2024/0320/Welle/K%1~%2.txt")
                        .arg(i % 3 == 0 ? QStringLiteral("X") : QStringLiteral("LONGBATCH"))
                        .arg(i, 6, 10, QLatin1Char('0')),
            At(2024, 3, 20, 8) + i, 0);
    form_.ShowDialog();
    // The list style is chosen before the search, so the rows are laid out in it as they arrive.
    Child<QToolButton>("AButtonList")->click();
    Search();
    FoundListModel* model = Searcher()->FoundModel();
    // 300 new rows plus the fixture's four.
    ASSERT_EQ(model->rowCount(), 304);
    QListView* list = Child<ProtocolListView>("AFileView")->ListView();
    // Lets queued layout events run before any geometry is read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // A horizontal scroll range shows the list flows sideways instead of cutting items off.
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        list->scrollTo(index);
        const QRect rect = list->visualRect(index);
        // Every item fits wholly in the viewport once scrolled to, and is wide enough for its icon
        // plus its whole text.
        ASSERT_TRUE(list->viewport()->rect().contains(rect)) << row;
        ASSERT_GE(rect.width(),
                  metrics.horizontalAdvance(index.data().toString()) + list->iconSize().width())
            << row << " " << index.data().toString().toStdString();
    }
}

TEST_F(FileDialogTest, HeaderClicksReverseTheOrderAndMoveTheMarker) {
    form_.ShowDialog();
    Search();
    // The date column is already sorted ascending, so a click reverses it and 18 March comes
    // first.
    ClickHeader("AFileView", FoundListModel::kMeasureDate);
    EXPECT_EQ(FoundNames().front(), "B2~001.txt");
    EXPECT_EQ(Searcher()->FoundModel()->Marker(FoundListModel::kMeasureDate),
              SortMarker::Descending);
    EXPECT_FALSE(Searcher()
                     ->FoundModel()
                     ->headerData(FoundListModel::kMeasureDate, Qt::Horizontal, Qt::DecorationRole)
                     .isNull());
    // Sorting by another column clears the date column's marker and its header icon.
    ClickHeader("AFileView", FoundListModel::kFileName);
    EXPECT_EQ(FoundNames(), QStringList({"A1~001.txt", "A1~002.txt", "B2~000.txt", "B2~001.txt"}));
    EXPECT_EQ(Searcher()->FoundModel()->Marker(FoundListModel::kMeasureDate), SortMarker::None);
    EXPECT_TRUE(Searcher()
                    ->FoundModel()
                    ->headerData(FoundListModel::kMeasureDate, Qt::Horizontal, Qt::DecorationRole)
                    .isNull());
}

TEST_F(FileDialogTest, DateAndResultChoicesNarrowTheSearch) {
    form_.ShowDialog();
    // This week is 11 to 17 March; with only IO, B2~000 and A1~001 remain, and 18 March is outside
    // anyway.
    ChooseRange(DateRange::ThisWeek);  // 11 to 17 March
    Child<QComboBox>("AComboStatus")->setCurrentIndex(static_cast<int>(ResultFilter::OnlyIo));
    Search();
    EXPECT_EQ(FoundNames(), QStringList({"B2~000.txt", "A1~001.txt"}));

    Child<QComboBox>("AComboStatus")->setCurrentIndex(static_cast<int>(ResultFilter::PluginNio));
    // Any date, plugin NIO and "lag*" leave B2~001 alone: its folder is "Lager" and its result 2;
    // B2~000 has result 0.
    ChooseRange(DateRange::AnyDate);
    Child<QLineEdit>("AEditComp")->setText("lag*");
    Search();
    EXPECT_EQ(FoundNames(), QStringList({"B2~001.txt"}));
    EXPECT_EQ(form_.StatusText(), "Eine Datei gefunden");

    Child<QLineEdit>("AEditComp")->setText("nothing");
    Search();
    EXPECT_TRUE(FoundNames().isEmpty());
    EXPECT_FALSE(Child<QPushButton>("AButtonOpen")->isEnabled());
    // With no results the Open button stays off and no progress box is left showing.
    EXPECT_FALSE(form_.AbortForm() != nullptr && form_.AbortForm()->isVisible());
}

// Holds the search thread until `done` holds (or for five seconds at most, so that a search
// run on the GUI thread fails the test instead of hanging it).
void HoldUntil(const std::function<bool()>& done) {
    // Polls every millisecond until done holds or five seconds have passed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The box comes up at once and the search, walk included, runs behind it: the dialog keeps
// answering, and a second "Suchen" starts nothing.
TEST_F(FileDialogTest, TheBoxComesUpAtOnceAndTheSearchRunsBehindIt) {
    // The GUI thread's id, to tell later whether the search ran on another thread.
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<int> runs{0};
    std::atomic<bool> elsewhere{false};
    std::atomic<bool> release{false};
    // Replaces the search with one that counts its runs, notes its thread and waits for release
    // before doing the real search.
    Searcher()->SetSearchRun([&](const SearchCriteria& criteria, const SearchObserver& observer) {
        ++runs;
        elsewhere = std::this_thread::get_id() != gui;
        HoldUntil([&] { return release.load(); });
        return SearchArchive(criteria, observer);
    });
    form_.ShowDialog();
    auto* search = Child<QPushButton>("AButtonSearch");
    // The box is visible and the page searching right after the click, while the run is still
    // held.
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_NE(form_.AbortForm(), nullptr);
    EXPECT_TRUE(form_.AbortForm()->isVisible());
    EXPECT_TRUE(Searcher()->Searching());
    ASSERT_TRUE(test::WaitUntil([&] { return runs == 1; }));
    EXPECT_TRUE(elsewhere);

    // Two more clicks, by mouse and by click(), while the first search is held; neither may start
    // a run.
    QTest::mouseClick(search, Qt::LeftButton);
    search->click();
    bool answered = false;
    // A zero-delay timer fires only if the GUI thread keeps running its event loop during the
    // search.
    QTimer::singleShot(0, &form_, [&] { answered = true; });
    EXPECT_TRUE(test::WaitUntil([&] { return answered; }, 1000));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Searcher()->Searching());

    // Once released, the held run finishes; the box goes and the four rows arrive from that single
    // run.
    release = true;
    ASSERT_TRUE(test::WaitUntil([this] { return !Searcher()->Searching(); }));
    EXPECT_FALSE(form_.AbortForm()->isVisible());
    EXPECT_EQ(FoundNames(), QStringList({"B2~000.txt", "A1~001.txt", "A1~002.txt", "B2~001.txt"}));
    EXPECT_EQ(runs, 1);
}

// After a search the status bar says where the answer came from: the archive index (with the
// folders it read from the files), or the files (with why an index was not usable).
TEST_F(FileDialogTest, TheStatusBarSaysWhetherTheIndexOrTheFilesAnswered) {
    // A box of the test's own, used instead of the form's, so its widgets can be read directly.
    TAbortForm abort;
    form_.SetAbortForm(&abort);
    struct Case {
        SearchSource source;
        size_t foldersFromFiles;
        std::string problem;
        QString shown;
    };
    const Case cases[] = {
        {SearchSource::Index, 0, "", "Gefunden über den Archivindex"},
        {SearchSource::Index, 2, "",
         "Gefunden über den Archivindex, 2 Ordner aus den Dateien gelesen"},
        {SearchSource::Files, 0, "", "In den Dateien gesucht"},
        {SearchSource::Files, 0, "index.sqlite: newer schema",
         "In den Dateien gesucht, Archivindex nicht benutzbar: index.sqlite: newer schema"},
    };
    form_.ShowDialog();
    auto* shown = Child<QLabel>("SearchSource");
    for (const Case& c : cases) {
        // Each case installs a run that does the real search and then overwrites where the answer
        // came from; c is captured by reference and outlives the search, which ends within the
        // iteration.
        Searcher()->SetSearchRun(
            [&c](const SearchCriteria& criteria, const SearchObserver& observer) {
                SearchOutcome outcome = SearchArchive(criteria, observer);
                outcome.source = c.source;
                outcome.foldersFromFiles = c.foldersFromFiles;
                outcome.indexProblem = c.problem;
                return outcome;
            });
        QTest::mouseClick(Child<QPushButton>("AButtonSearch"), Qt::LeftButton);
        ASSERT_TRUE(test::WaitUntil([this] { return !Searcher()->Searching(); }));
        EXPECT_EQ(shown->text(), c.shown);
        // The label is checked as visible within the form, whatever the window's own state.
        EXPECT_TRUE(shown->isVisibleTo(&form_));
    }
}

// While the search runs the box moves and the rows found appear; "Abbrechen" stops it after
// the file at hand, and the rows found so far stay.
TEST_F(FileDialogTest, AbbrechenStopsTheSearchAndKeepsTheRowsFound) {
    TAbortForm abort;
    form_.SetAbortForm(&abort);
    // The real search, held after its first row until it is asked to stop.
    Searcher()->SetSearchRun([](const SearchCriteria& criteria, const SearchObserver& observer) {
        SearchObserver held = observer;
        // observer is captured by reference; it is used only while SearchArchive runs inside this
        // call.
        held.found = [&observer](const FoundProtocol& found) {
            observer.found(found);
            HoldUntil(observer.cancelled);
        };
        return SearchArchive(criteria, held);
    });
    form_.ShowDialog();
    QTest::mouseClick(Child<QPushButton>("AButtonSearch"), Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([this] { return Searcher()->FoundModel()->rowCount() == 1; }));
    EXPECT_TRUE(Searcher()->Searching());
    EXPECT_TRUE(abort.isVisible());
    // With four candidate files the bar's maximum is 3.
    EXPECT_EQ(abort.ProgressBar->maximum(), 3);  // four candidates
    EXPECT_FALSE(abort.LabelStatus->text().isEmpty());

    // Abbrechen lets the held file finish; the one row found stays, and the count and status agree
    // with it.
    QTest::mouseClick(abort.ButtonCancel, Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([this] { return !Searcher()->Searching(); }));
    EXPECT_FALSE(abort.isVisible());
    EXPECT_EQ(Searcher()->FoundModel()->rowCount(), 1);
    EXPECT_EQ(Searcher()->FoundCount(), 1);
    EXPECT_EQ(form_.StatusText(), "Eine Datei gefunden");
    EXPECT_EQ(abort.windowTitle(), "Messprotokolle durchsuchen");
    EXPECT_EQ(abort.size(), QSize(385, 120));

    // The next search starts afresh with the box's button ready.
    QTest::mouseClick(Child<QPushButton>("AButtonSearch"), Qt::LeftButton);
    EXPECT_TRUE(abort.ButtonCancel->isEnabled());
    QTest::keyClick(&abort, Qt::Key_Escape);  // Escape cancels as well
    ASSERT_TRUE(test::WaitUntil([this] { return !Searcher()->Searching(); }));
    EXPECT_FALSE(abort.isVisible());
    // Escape may cancel before or after the first row arrives, so at most one row is expected.
    EXPECT_LE(Searcher()->FoundModel()->rowCount(), 1);
}

// A search started with Enter behind the program's progress box: once the box has gone, the
// dialog has the keyboard again, on "Öffnen", so that a second Enter opens what was found.
TEST_F(FileDialogTest, AfterASearchEnterOpensWhatWasFound) {
    // The box is a separate top-level window, so focus has to come back to the dialog once it
    // hides.
    TAbortForm abort;  // a window of its own, as the program's box is
    form_.SetAbortForm(&abort);
    form_.ShowDialog();
    // Key events go to the active window, so the dialog must be active before Enter is typed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    Child<QLineEdit>("AEditComp")->setFocus();
    // Enter in the component edit starts the search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(test::WaitUntil([this] { return !Searcher()->Searching(); }));
    ASSERT_EQ(Searcher()->FoundCount(), 4);

    EXPECT_TRUE(test::WaitUntil([this] { return QApplication::activeWindow() == &form_; }));
    // After the search the keyboard sits on Öffnen, so the next Enter opens.
    EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>("AButtonOpen"));
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    QTest::keyClick(keyboard, Qt::Key_Return);
    ASSERT_EQ(handedOver_.size(), 1u);
    // All four rows are checked after a search, so all four are opened.
    EXPECT_EQ(handedOver_[0].size(), 4);
}

TEST_F(FileDialogTest, AndererPfadSearchesAnotherFolderUntilShownAgain) {
    form_.ShowDialog();
    Search();
    FakeFolderChooser chooser;
    // The chosen folder has no trailing slash; the page adds one, as the next expectations show.
    chooser.answer = data_ + "2024";
    form_.SetFolderChooser(&chooser);
    Child<QPushButton>("AButtonBase")->click();
    EXPECT_EQ(chooser.captions, QStringList{"Anderes Datenverzeichnis wählen"});
    EXPECT_EQ(Searcher()->DataDirectory(), data_ + "2024/");
    // Changing folder clears the earlier results.
    EXPECT_EQ(Searcher()->FoundModel()->rowCount(), 0);
    EXPECT_EQ(form_.StatusText(), "Datenverzeichnis: " + data_ + "2024/");

    // An empty answer cancels the chooser; the folder chosen before stays.
    chooser.answer.clear();
    Child<QPushButton>("AButtonBase")->click();
    EXPECT_EQ(Searcher()->DataDirectory(), data_ + "2024/");

    // Showing the dialog again goes back to the data folder from the settings.
    form_.hide();
    form_.ShowDialog();
    EXPECT_EQ(Searcher()->DataDirectory(), data_);
}

TEST_F(FileDialogTest, BrowsePageListsFoldersAndProtocolsAndOpensThem) {
    const QString folder = root_ + "/browse";
    QDir().mkpath(folder + "/b-sub");
    QDir().mkpath(folder + "/.hidden");
    WriteProtocol(folder + "/a~1.txt", At(2024, 3, 2, 8), 0);
    WriteProtocol(folder + "/c~1.txt", At(2024, 3, 1, 8), 1);
    // zero.txt has time 0 and the .hidden folder a leading dot; neither is listed.
    WriteProtocol(folder + "/zero.txt", 0, 0);

    form_.ShowDialog();
    Child<QTabWidget>("PageControl")->setCurrentIndex(TFileDialogForm::kBrowsePage);
    EXPECT_EQ(form_.StatusText(), "Keine Dateien ausgewählt");
    GoTo(folder);
    EXPECT_EQ(Child<QLineEdit>("SEditDirectory")->text(), folder);
    // Sorted by name, the folder b-sub sits between the two protocols.
    EXPECT_EQ(BrowseNames(), QStringList({"a~1.txt", "b-sub", "c~1.txt"}));

    // "Messdatum": protocols by time, the folder equal to everything keeps its place.
    ClickHeader("SFileView", BrowseListModel::kMeasureDate);
    // c~1 (1 March) now comes before a~1 (2 March); the folder compares equal to both and keeps
    // its place.
    EXPECT_EQ(BrowseNames(), QStringList({"c~1.txt", "b-sub", "a~1.txt"}));
    // Back to name order, so rows 0 and 2 are the two protocols for the selection below.
    ClickHeader("SFileView", BrowseListModel::kName);

    auto* view = Child<ProtocolListView>("SFileView");
    auto* open = Child<QPushButton>("SButtonOpen");
    EXPECT_FALSE(open->isEnabled());
    // Open is enabled only once something is selected; the status bar counts the selected rows.
    Select(view, {0, 2});
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(Browser()->SelectedCount(), 2);
    EXPECT_EQ(form_.StatusText(), "2 Dateien ausgewählt");
    open->click();
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0], QStringList({folder + "/a~1.txt", folder + "/c~1.txt"}));

    // With a folder selected Open goes into it instead of handing over files; b-sub is empty.
    Select(view, {1});  // the folder
    EXPECT_EQ(Browser()->BrowseOpenMode(), BrowsePage::kOpenFolder);
    open->click();
    EXPECT_EQ(Child<QLineEdit>("SEditDirectory")->text(), folder + "/b-sub");
    EXPECT_TRUE(BrowseNames().isEmpty());
    EXPECT_EQ(handedOver_.size(), 1u);
}

// The folder the user went to is there again when the dialog is shown the next time.
TEST_F(FileDialogTest, TheBrowsePageKeepsItsFolderBetweenShowings) {
    const QString folder = root_ + "/kept";
    WriteProtocol(folder + "/k~1.txt", At(2024, 3, 2, 8), 0);
    form_.ShowDialog();
    Child<QTabWidget>("PageControl")->setCurrentIndex(TFileDialogForm::kBrowsePage);
    GoTo(folder);
    ASSERT_EQ(BrowseNames(), QStringList{"k~1.txt"});

    // Cancel hides the dialog without destroying it, so its page state survives.
    QTest::mouseClick(Child<QPushButton>("SButtonCancel"), Qt::LeftButton);
    ASSERT_FALSE(form_.isVisible());
    form_.ShowDialog();
    EXPECT_EQ(Child<QLineEdit>("SEditDirectory")->text(), folder);
    // The edit, the tree's selection and the list all come back to the folder left.
    EXPECT_EQ(Tree()->SelectedPath(), folder);
    EXPECT_EQ(BrowseNames(), QStringList{"k~1.txt"});
}

// A documents folder that does not exist (never made, or removed since) stands for the home
// folder: the page starts there, and so does its shortcut.
TEST(FileDialogDocumentsTest, WithoutADocumentsFolderTheBrowsePageIsAtHome) {
    const QString root = test::NewTempFolder(QStringLiteral("documents"));
    const QString home = root + "/home";
    QDir().mkpath(home + "/inside");
    // HOME is saved and pointed at a temp folder without a Documents folder, and restored after
    // the form is gone.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    {
        TFileDialogForm form;  // the user's documents folder: home/Documents does not exist
        auto* edit = form.findChild<QLineEdit*>(QStringLiteral("SEditDirectory"));
        form.ShowDialog();
        EXPECT_EQ(edit->text(), home);

        // A documents folder that has been removed sends its shortcut to the home folder too.
        form.BrowsePageWidget()->SetDocumentsFolder(root + "/removed");
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("SDocumentsDir")),
                          Qt::LeftButton);
        EXPECT_EQ(edit->text(), home);
        form.hide();
    }
    qputenv("HOME", savedHome);
}

TEST_F(FileDialogTest, AFolderThatCannotBeOpenedLeadsToTheRoot) {
    form_.ShowDialog();
    Child<QTabWidget>("PageControl")->setCurrentIndex(TFileDialogForm::kBrowsePage);
    auto* edit = Child<QLineEdit>("SEditDirectory");
    // A folder that does not exist leads to the file system root.
    GoTo(root_ + "/does/not/exist");
    EXPECT_EQ(edit->text(), "/");
    QTest::mouseClick(Child<QToolButton>("SDataDir"), Qt::LeftButton);
    // The data folder shortcut shows data_ without its trailing slash, and lists its one year
    // folder.
    EXPECT_EQ(edit->text(), data_.chopped(1));
    EXPECT_EQ(BrowseNames(), QStringList({"2024"}));
}

TEST_F(FileDialogTest, ViewButtonsSwitchBothListsBetweenReportAndList) {
    form_.ShowDialog();
    auto* view = Child<ProtocolListView>("AFileView");
    // The report style is the default; the List and Report buttons on a page exclude each other.
    EXPECT_TRUE(Child<QToolButton>("AButtonReport")->isChecked());
    Child<QToolButton>("AButtonList")->click();
    EXPECT_FALSE(view->ReportStyle());
    EXPECT_FALSE(Child<QToolButton>("AButtonReport")->isChecked());
    Child<QToolButton>("AButtonReport")->click();
    EXPECT_TRUE(view->ReportStyle());
    // Each page has its own buttons: SButtonList switches the browse list only.
    Child<QToolButton>("SButtonList")->click();
    EXPECT_FALSE(Child<ProtocolListView>("SFileView")->ReportStyle());
}

TEST_F(FileDialogTest, TextsFollowTheLanguage) {
    form_.ShowDialog();
    // The hook prefixes "EN " to each German text; a LanguageChange event makes the form fetch its
    // texts again.
    SetTranslateHook([](std::string_view german) { return "EN " + std::string(german); });
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&form_, &change);
    EXPECT_EQ(form_.windowTitle(), "EN Protokolle öffnen");
    // Entry 0 of the range combo is Yesterday, the enum value 0 that ChooseRange counts from.
    EXPECT_EQ(Child<QComboBox>("AComboRange")->itemText(0), "EN gestern");
    EXPECT_EQ(Searcher()->FoundModel()->headerData(0, Qt::Horizontal).toString(), "EN Dateiname");
    EXPECT_EQ(form_.StatusText(), "EN Keine Dateien gefunden");
    // Removes the hook and retranslates, so later tests see German texts again.
    SetTranslateHook({});
    QApplication::sendEvent(&form_, &change);
}

TEST(FileDialogLifetimeTest, ADialogDestroyedWhileShownReleasesItsTreeQuietly) {
    auto form = std::make_unique<TFileDialogForm>();
    const QString root = test::NewTempFolder(QStringLiteral("lifetime"));
    QDir().mkpath(root + "/sub");
    form->BrowsePageWidget()->SetDocumentsFolder(root);
    form->ShowDialog();
    form->BrowsePageWidget()->GoToFolder(root + "/sub");
    // Destroying the form while shown and inside a subfolder must end without a crash; reaching
    // SUCCEED is the test.
    form.reset();  // at program end the windows go while visible
    SUCCEED();
}

TEST(FileDialogPlacementTest, SavesAndRestoresItsPlaceAndPage) {
    // Stored positions and settings are cleared and saved first, so this test neither reads nor
    // leaves behind a placement.
    test::ClearStoredPositions();
    const AppSettings saved = Settings();
    MutableSettings().savePositions = true;
    MutableSettings().restorePositions = false;
    {
        TFileDialogForm form;
        // With nothing restored the form opens at its minimum size.
        EXPECT_EQ(form.size(), QSize(546, 436));  // the minimum size, centred
        form.findChild<QTabWidget*>(QStringLiteral("PageControl"))
            ->setCurrentIndex(TFileDialogForm::kBrowsePage);
        // The new size and page are stored when the form is destroyed at the end of this block.
        form.resize(700, 500);
    }
    std::optional<SavedPlacement> placement =
        ReadPlacement(QStringLiteral("FileDialog"), PlacementParts::Full);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->width, 700);
    EXPECT_EQ(placement->page, TFileDialogForm::kBrowsePage);

    // Now restoring only, so the second form reads the placement written by the first and writes
    // none.
    MutableSettings().restorePositions = true;
    MutableSettings().savePositions = false;
    {
        TFileDialogForm form;
        EXPECT_EQ(form.size(), QSize(700, 500));
        EXPECT_EQ(form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(),
                  TFileDialogForm::kBrowsePage);
    }
    // Puts back the settings and clears the stored placement for the tests that follow.
    MutableSettings() = saved;
    test::ClearStoredPositions();
}

TEST(MeasureDateTextTest, LeavesOutTheTimeAtMidnight) {
    const QString midnight = MeasureDateText(At(2024, 3, 15, 0));
    const QString morning = MeasureDateText(At(2024, 3, 15, 9));
    EXPECT_FALSE(midnight.contains(':'));
    // The morning text is the midnight date text, a space, then the time; the hour may or may not
    // have a leading zero depending on the locale.
    EXPECT_TRUE(morning.startsWith(midnight + ' '));
    EXPECT_TRUE(morning.contains("09:00:00") || morning.contains("9:00:00"))
        << morning.toStdString();
}

TEST(BrowsePaneLayoutTest, TreeTakesTheSmallerGoldenPart) {
    EXPECT_EQ(BrowsePaneLayout(546).treeWidth, 255);  // (546 - 27) / 2.618 is below the minimum
    const BrowsePanes wide = BrowsePaneLayout(1000);  // 973 / 2.618 = 371.66
    EXPECT_EQ(wide.treeWidth, 372);
    // 381 is the 372-pixel tree plus 9 pixels between the panes; the list gets what is left, 1000
    // - 372 - 27 = 601.
    EXPECT_EQ(wide.listLeft, 381);
    EXPECT_EQ(wide.listWidth, 1000 - 372 - 27);
}

}  // namespace
}  // namespace scopra
