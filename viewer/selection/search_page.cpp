/*
 * Runs the search page of the open dialog: the criteria controls, the found list and its buttons.
 * A click on "Suchen" snapshots the controls into SearchCriteria and starts the search on a
 * background thread. That thread reports candidates and found rows into a shared SearchState. The
 * GUI thread drains this state into the list model and the abort box on each progress signal. On
 * the finished signal it reads the outcome, sorts, and emits the page's signals. Opening joins
 * each found row back to dataDirectory_.
 */
#include "selection/search_page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <mutex>
#include <vector>

#include "frame/background_work.h"
#include "frame/folder_chooser.h"
#include "frame/help.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "selection/abort_form.h"
#include "selection/archive_search.h"
#include "selection/checked_date_edit.h"
#include "selection/found_list_model.h"
#include "selection/open_dialog_controls.h"
#include "selection/protocol_list_view.h"

namespace scopra {

// What the running search hands over to the window: the rows found and not yet listed, and
// how far it has come. Written on the search thread, taken on the GUI thread.
struct SearchPage::SearchState {
    // Both atomics are read without the mutex. Relaxed order is enough because they only drive the
    // progress bar and no other data is read through them.
    std::atomic<size_t> position{0};  // the candidate being taken
    std::atomic<size_t> total{0};     // candidates, once the walk is done
    std::mutex mutex;
    std::vector<FoundProtocol> pending;  // guarded by mutex
    std::string status;                  // the last row found; guarded by mutex
    // Read by the window once the search has ended.
    size_t candidates = 0;
    SearchSource source = SearchSource::Files;
    size_t foldersFromFiles = 0;
    std::string indexProblem;
};

SearchPage::SearchPage(QWidget* parent) : QWidget(parent), today_(LocalToday) {
    setObjectName(QStringLiteral("AsisstantTab"));
    foundModel_ = new FoundListModel(this);
    BuildControls();

    // The defaults at creation: any date, both pickers on today and off, IO and NIO.
    AComboRange->setCurrentIndex(static_cast<int>(DateRange::AnyDate));
    const CalendarDay today = LocalToday();
    // Disabled pickers resolve to DateMode::AllDates in ResolveDateSelection, so a search before
    // any range is chosen covers every date.
    for (CheckedDateEdit* picker : {ADateFirst, ADateLast}) {
        picker->SetDate(today);
        picker->SetChecked(false);
        picker->setEnabled(false);
    }
    AComboStatus->setCurrentIndex(static_cast<int>(ResultFilter::IoAndNio));

    // By default the archive is walked; SetSearchRun can replace the function. Each search copies
    // whichever function is set when it starts.
    searchRun_ = [](const SearchCriteria& criteria, const SearchObserver& observer) {
        return SearchArchive(criteria, observer);
    };
    searchWork_ = new BackgroundWork(this);
    connect(searchWork_, &BackgroundWork::progress, this, &SearchPage::ShowSearchProgress);
    connect(searchWork_, &BackgroundWork::finished, this, &SearchPage::SearchEnded);
}

SearchPage::~SearchPage() {
    // The list goes before this page's connections: no handler may run on a half-destroyed
    // page.
    QObject::disconnect(AFileView->SelectionModel(), nullptr, this, nullptr);
}

void SearchPage::BuildControls() {
    // Each control's object name equals its member's name. Edits start with "*", the same
    // match-all value SearchCriteria defaults to.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setText(QStringLiteral("*"));
        return e;
    };
    ALabelComp = label("ALabelComp");
    ALabelBatch = label("ALabelBatch");
    ALabelIndex = label("ALabelIndex");
    ALabelRange = label("ALabelRange");
    ALabelFirst = label("ALabelFirst");
    ALabelLast = label("ALabelLast");
    ALabelStatus = label("ALabelStatus");
    AEditComp = edit("AEditComp");
    AEditBatch = edit("AEditBatch");
    AEditIndex = edit("AEditIndex");

    AComboRange = new QComboBox(this);
    AComboRange->setObjectName(QStringLiteral("AComboRange"));
    // All date presets fit in the drop-down without scrolling.
    AComboRange->setMaxVisibleItems(static_cast<int>(kDateRangeTexts.size()));
    // Items are added with empty text and only named in RetranslateUi. Their order must match
    // DateRange and ResultFilter, because the combo indexes are cast straight to those enums.
    for (size_t i = 0; i < kDateRangeTexts.size(); ++i)
        AComboRange->addItem(QString());
    ADateFirst = new CheckedDateEdit(this);
    ADateFirst->setObjectName(QStringLiteral("ADateFirst"));
    ADateLast = new CheckedDateEdit(this);
    ADateLast->setObjectName(QStringLiteral("ADateLast"));
    AComboStatus = new QComboBox(this);
    AComboStatus->setObjectName(QStringLiteral("AComboStatus"));
    for (size_t i = 0; i < kResultFilterTexts.size(); ++i)
        AComboStatus->addItem(QString());
    AButtonSearch = NamedButton(this, "AButtonSearch");
    AButtonSearch->setDefault(true);

    ALabelComp->setBuddy(AEditComp);
    ALabelBatch->setBuddy(AEditBatch);
    ALabelIndex->setBuddy(AEditIndex);
    ALabelRange->setBuddy(AComboRange);
    ALabelFirst->setBuddy(ADateFirst);
    ALabelLast->setBuddy(ADateLast);
    ALabelStatus->setBuddy(AComboStatus);

    auto* criteria = new QGridLayout;
    criteria->setHorizontalSpacing(8);
    criteria->addWidget(ALabelComp, 0, 0);
    criteria->addWidget(AEditComp, 0, 1);
    criteria->addWidget(ALabelRange, 0, 2);
    criteria->addWidget(AComboRange, 0, 3);
    criteria->addWidget(ALabelBatch, 1, 0);
    criteria->addWidget(AEditBatch, 1, 1);
    criteria->addWidget(ALabelFirst, 1, 2);
    criteria->addWidget(ADateFirst, 1, 3);
    criteria->addWidget(ALabelIndex, 2, 0);
    criteria->addWidget(AEditIndex, 2, 1);
    criteria->addWidget(ALabelLast, 2, 2);
    criteria->addWidget(ADateLast, 2, 3);
    criteria->addWidget(ALabelStatus, 3, 0);
    criteria->addWidget(AComboStatus, 3, 1);
    criteria->addWidget(AButtonSearch, 3, 3, Qt::AlignRight);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);

    AButtonReport = ViewButton(this, "AButtonReport", QStyle::SP_FileDialogDetailedView);
    AButtonList = ViewButton(this, "AButtonList", QStyle::SP_FileDialogListView);
    // In an exclusive group at most one of the two view buttons is down. Report starts down,
    // matching the report view that ProtocolListView shows first.
    auto* views = new QButtonGroup(this);
    views->setExclusive(true);
    views->addButton(AButtonReport);
    views->addButton(AButtonList);
    AButtonReport->setChecked(true);
    // A toggle. AFileViewSelectItem sets its down state from the current row's check, and
    // AButtonCheckClick uses that state to decide whether the selected rows get checked or
    // unchecked.
    AButtonCheck = NamedButton(this, "AButtonCheck");
    AButtonCheck->setCheckable(true);

    auto* tools = new QHBoxLayout;
    tools->addWidget(AButtonReport);
    tools->addWidget(AButtonList);
    tools->addStretch(1);
    tools->addWidget(AButtonCheck);

    AFileView = new ProtocolListView(this);
    AFileView->setObjectName(QStringLiteral("AFileView"));
    // Six column widths in pixels, in column order. The third is sized by DateColumnWidth with 130
    // as its minimum.
    AFileView->SetModel(foundModel_, {180, 150, DateColumnWidth(AFileView, 130), 55, 150, 150});

    AButtonBase = NamedButton(this, "AButtonBase");
    AButtonBase->setFocusPolicy(Qt::ClickFocus);  // skipped by the tab key
    AButtonOpen = NamedButton(this, "AButtonOpen");
    AButtonOpen->setEnabled(false);
    AButtonCancel = NamedButton(this, "AButtonCancel");
    AButtonHelp = NamedButton(this, "AButtonHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AButtonBase);
    buttons->addStretch(1);
    buttons->addWidget(AButtonOpen);
    buttons->addWidget(AButtonCancel);
    buttons->addWidget(AButtonHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addLayout(tools);
    layout->addWidget(AFileView, 1);
    layout->addLayout(buttons);

    connect(AComboRange, &QComboBox::activated, this, &SearchPage::AComboRangeChange);
    connect(AButtonSearch, &QPushButton::clicked, this, &SearchPage::AButtonSearchClick);
    connect(AButtonCheck, &QPushButton::clicked, this, &SearchPage::AButtonCheckClick);
    connect(AButtonReport, &QToolButton::clicked, this, &SearchPage::AButtonReportClick);
    connect(AButtonList, &QToolButton::clicked, this, &SearchPage::AButtonListClick);
    connect(AButtonBase, &QPushButton::clicked, this, &SearchPage::AButtonBaseClick);
    connect(AButtonOpen, &QPushButton::clicked, this, &SearchPage::AButtonOpenClick);
    connect(AButtonCancel, &QPushButton::clicked, this, &SearchPage::AButtonCancelClick);
    connect(AButtonHelp, &QPushButton::clicked, this, &SearchPage::AButtonHelpClick);
    connect(AFileView, &ProtocolListView::columnClicked, this, &SearchPage::AFileViewColumnClick);
    connect(AFileView, &ProtocolListView::rowActivated, this, &SearchPage::AFileViewDblClick);
    // Selection changes come from the shared selection model, so they arrive in either view style.
    // The destructor disconnects this again.
    connect(AFileView->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                AFileViewSelectItem(selected);
            });
}

// Sets every visible text, including the combo items that BuildControls left empty, and lets the
// model translate its own texts.
void SearchPage::RetranslateUi() {
    ALabelComp->setText(TranslateQ("Bauteil"));
    ALabelBatch->setText(TranslateQ("Charge"));
    ALabelIndex->setText(TranslateQ("Nummer"));
    ALabelRange->setText(TranslateQ("Datum"));
    ALabelFirst->setText(TranslateQ("Von"));
    ALabelLast->setText(TranslateQ("Bis"));
    ALabelStatus->setText(TranslateQ("Ergebnis"));
    for (size_t i = 0; i < kDateRangeTexts.size(); ++i)
        AComboRange->setItemText(static_cast<int>(i), TranslateQ(kDateRangeTexts[i]));
    for (size_t i = 0; i < kResultFilterTexts.size(); ++i)
        AComboStatus->setItemText(static_cast<int>(i), TranslateQ(kResultFilterTexts[i]));
    AButtonSearch->setText(TranslateQ("Suchen"));
    AButtonReport->setToolTip(TranslateQ("Detailansicht"));
    AButtonList->setToolTip(TranslateQ("Listenansicht"));
    AButtonCheckName();
    AButtonBase->setText(TranslateQ("Anderer Pfad ..."));
    AButtonOpen->setText(TranslateQ("Öffnen"));
    AButtonCancel->setText(TranslateQ("Schließen"));
    AButtonHelp->setText(TranslateQ("Hilfe"));
    AButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));
    foundModel_->Retranslate();
}

void SearchPage::SetAbortForm(TAbortForm* abortForm) {
    abortForm_ = abortForm;
}

void SearchPage::SetSearchRun(SearchRun run) {
    searchRun_ = std::move(run);
}

void SearchPage::SetFolderChooser(FolderChooser* chooser) {
    folderChooser_ = chooser;
}

void SearchPage::SetTodayClock(TodayClock clock) {
    // An empty clock falls back to the local clock, so today_ is never empty when called.
    today_ = clock ? std::move(clock) : TodayClock(LocalToday);
}

bool SearchPage::Searching() const {
    return searchWork_->Running();
}

// Prepares the page for a new opening: empties the list, restores "Schließen" and rereads the data
// directory from the settings. A "/" is appended when missing, and an empty setting stays empty.
void SearchPage::Reset() {
    AButtonCancel->setText(TranslateQ("Schließen"));
    foundCount_ = 0;
    foundModel_->Clear();
    dataDirectory_ = QString::fromStdString(Settings().absoluteDataDir);
    if (!dataDirectory_.isEmpty() && !dataDirectory_.endsWith(QLatin1Char('/')))
        dataDirectory_ += QLatin1Char('/');
    AButtonOpen->setEnabled(false);
}

void SearchPage::ClearList() {
    foundModel_->Clear();
}

// Reads the pickers, lets ApplyDatePreset set them for the chosen range relative to today_(), and
// writes back dates, checks and enabled states. CurrentCriteria later reads these same controls.
void SearchPage::AComboRangeChange() {
    DatePickers pickers;
    pickers.enabled = ADateFirst->isEnabled();
    pickers.first = ADateFirst->Date();
    pickers.firstChecked = ADateFirst->Checked();
    pickers.last = ADateLast->Date();
    pickers.lastChecked = ADateLast->Checked();
    const auto range = static_cast<DateRange>(AComboRange->currentIndex());
    pickers = ApplyDatePreset(range, pickers, today_());
    ADateFirst->SetDate(pickers.first);
    ADateFirst->SetChecked(pickers.firstChecked);
    ADateLast->SetDate(pickers.last);
    ADateLast->SetChecked(pickers.lastChecked);
    ADateFirst->setEnabled(pickers.enabled);
    ADateLast->setEnabled(pickers.enabled);
}

SearchCriteria SearchPage::CurrentCriteria() const {
    SearchCriteria criteria;
    criteria.dataDirectory = dataDirectory_.toStdString();
    criteria.componentPattern = AEditComp->text().toStdString();
    criteria.batchPattern = AEditBatch->text().toStdString();
    criteria.numberPattern = AEditIndex->text().toStdString();
    DatePickers pickers;
    pickers.enabled = ADateFirst->isEnabled();
    pickers.first = ADateFirst->Date();
    pickers.firstChecked = ADateFirst->Checked();
    pickers.last = ADateLast->Date();
    pickers.lastChecked = ADateLast->Checked();
    criteria.dates = ResolveDateSelection(pickers);
    // Cast directly, so the combo's items must stay in ResultFilter order.
    criteria.result = static_cast<ResultFilter>(AComboStatus->currentIndex());
    return criteria;
}

void SearchPage::AButtonSearchClick() {
    // A click while a search runs is ignored.
    if (searchWork_->Running())
        return;
    // SearchEnded restores this cursor, so every started search must reach SearchEnded for the
    // override cursor to stay balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    foundCount_ = 0;
    foundModel_->Clear();
    // The box comes up at once, before the walk over the archive; it is modal to the whole
    // program until the search has ended, so nothing starts a second one meanwhile.
    if (abortForm_ == nullptr)
        abortForm_ = new TAbortForm(this);
    // The box is reused across searches; without UniqueConnection each search would add one more
    // connection to Cancel.
    connect(abortForm_, &TAbortForm::cancelRequested, searchWork_, &BackgroundWork::Cancel,
            Qt::UniqueConnection);
    abortForm_->Start();

    // A fresh state for each search. The worker holds its own shared pointer, so the state lives
    // until both it and search_ let go.
    auto state = std::make_shared<SearchState>();
    search_ = state;
    searchWork_->Start(
        [state, run = searchRun_, criteria = CurrentCriteria()](const std::stop_token& stop) {
            SearchObserver observer;
            // The observers capture state and stop by reference; both live until this lambda
            // returns, and run() finishes before it does.
            observer.candidate = [&](size_t index, size_t total, const std::string&) {
                state->total.store(total, std::memory_order_relaxed);
                state->position.store(index, std::memory_order_relaxed);
            };
            observer.found = [&](const FoundProtocol& found) {
                const std::lock_guard lock(state->mutex);
                // Only the latest found row is kept as status text, while every found row queues
                // in pending until the GUI thread takes it.
                state->status = found.folder + '/' + found.fileName;
                state->pending.push_back(found);
            };
            observer.cancelled = [&] { return stop.stop_requested(); };
            const SearchOutcome outcome = run(criteria, observer);
            state->candidates = outcome.candidates;
            state->source = outcome.source;
            state->foldersFromFiles = outcome.foldersFromFiles;
            state->indexProblem = outcome.indexProblem;
        });
}

void SearchPage::ShowSearchProgress() {
    // Progress arriving after SearchEnded finds no state and is ignored.
    if (!search_)
        return;
    SearchState& state = *search_;
    std::vector<FoundProtocol> rows;
    std::string status;
    {
        const std::lock_guard lock(state.mutex);
        // Swapping under the lock keeps the mutex held only briefly. The worker's next finds go
        // into the emptied containers.
        rows.swap(state.pending);
        status.swap(state.status);
    }
    if (const size_t total = state.total.load(std::memory_order_relaxed); total > 0) {
        // The bar runs from 0 to total − 1: with 40 candidates the maximum is 39, and a position
        // of 39 fills it.
        abortForm_->SetMaximum(static_cast<int>(total) - 1);
        abortForm_->SetPosition(static_cast<int>(state.position.load(std::memory_order_relaxed)));
    }
    if (!status.empty())
        abortForm_->SetStatus(QString::fromStdString(status));
    if (!rows.empty()) {
        // foundCount_ counts the rows added since the list was last cleared.
        foundCount_ += static_cast<int>(rows.size());
        foundModel_->AddRows(std::move(rows));
    }
}

void SearchPage::SearchEnded() {
    abortForm_->hide();
    // The box had the keyboard; nothing hands it back to the dialog by itself (the box is a
    // window of its own), so Enter would reach no window.
    if (window()->isVisible())
        window()->activateWindow();
    // The list is sorted by measure date only when the search had candidates.
    if (search_->candidates > 0)
        SortByColumn(FoundListModel::kMeasureDate);
    emit sourceMessage(SourceText(*search_));
    search_.reset();
    // Open is enabled only with rows listed, and then takes the focus.
    AButtonOpen->setEnabled(foundModel_->rowCount() > 0);
    if (AButtonOpen->isEnabled())
        AButtonOpen->setFocus();
    emit countChanged();
    // Restores the cursor set in AButtonSearchClick. searchFinished comes last, once the list, the
    // Open button and the count are final.
    QApplication::restoreOverrideCursor();
    emit searchFinished();
}

// Whether the archive index answered, or the files were read (and why, when an index that
// exists could not be used).
QString SearchPage::SourceText(const SearchState& state) {
    // One of three texts. An index answer with no folders read from files gives the plain text. An
    // index answer with folders read from files (for example 3) includes that count. Otherwise the
    // text says the files were searched, adding the index problem when one was reported.
    if (state.source == SearchSource::Index) {
        return state.foldersFromFiles == 0
                   ? TranslateQ("Gefunden über den Archivindex")
                   : TranslateArgs(
                         "Gefunden über den Archivindex, %1 Ordner aus den Dateien gelesen",
                         static_cast<qulonglong>(state.foldersFromFiles));
    }
    if (!state.indexProblem.empty()) {
        return TranslateArgs("In den Dateien gesucht, Archivindex nicht benutzbar: %1",
                             QString::fromStdString(state.indexProblem));
    }
    return TranslateQ("In den Dateien gesucht");
}

void SearchPage::SortByColumn(int column) {
    foundModel_->SortByColumn(column);
}

void SearchPage::AFileViewColumnClick(int column) {
    foundModel_->ColumnClick(column);
}

void SearchPage::AButtonCheckClick() {
    // Trace: with the current row checked, AFileViewSelectItem left the button up, labelled
    // "Abwählen". The click puts it down, so every selected row is unchecked and the label turns
    // to "Auswählen".
    const bool down = AButtonCheck->isChecked();
    for (int row : AFileView->SelectedRows())
        foundModel_->SetChecked(row, !down);
    // Focus goes back to the visible list so keyboard work on the rows can go on.
    AFileView->CurrentView()->setFocus();
    AButtonCheckName();
}

void SearchPage::AButtonCheckName() {
    AButtonCheck->setText(AButtonCheck->isChecked() ? TranslateQ("Auswählen")
                                                    : TranslateQ("Abwählen"));
}

void SearchPage::AFileViewSelectItem(const QItemSelection& selected) {
    if (selected.isEmpty())
        return;
    const QModelIndex current = AFileView->SelectionModel()->currentIndex();
    // The current row decides when it lies in the new selection. Otherwise the last newly selected
    // index decides, for example when a range is added away from the current row.
    const int row = current.isValid() && selected.contains(current)
                        ? current.row()
                        : selected.indexes().last().row();
    // The button is down when the row is unchecked, so its next click brings it up and checks the
    // selected rows.
    AButtonCheck->setChecked(!foundModel_->Checked(row));
    AButtonCheckName();
}

void SearchPage::AButtonReportClick() {
    AFileView->SetReportStyle(true);
}

void SearchPage::AButtonListClick() {
    AFileView->SetReportStyle(false);
}

void SearchPage::AButtonBaseClick() {
    const QString prompt = TranslateQ("Anderes Datenverzeichnis wählen");
    QString folder;
    bool confirmed = false;
    // Without a chooser, the directory stays as it is and only the status message is sent.
    if (folderChooser_ != nullptr)
        confirmed = folderChooser_->ChooseFolder(prompt, &folder);
    // A new directory empties the list, because rows are joined to dataDirectory_ when opened; old
    // rows would point into the new folder.
    if (confirmed && !folder.isEmpty()) {
        foundCount_ = 0;
        emit countChanged();
        foundModel_->Clear();
        AButtonOpen->setEnabled(false);
        dataDirectory_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
    // Sent even when the choice was cancelled, showing the directory still in use.
    emit statusMessage(TranslateArgs("Datenverzeichnis: %1", dataDirectory_));
}

void SearchPage::AButtonOpenClick() {
    QStringList files;
    const std::string dataDirectory = dataDirectory_.toStdString();
    // Opens only checked rows, in model order, each joined to the data directory. filesChosen is
    // emitted even when the list is empty.
    for (int row = 0; row < foundModel_->rowCount(); ++row) {
        if (foundModel_->Checked(row))
            files << QString::fromStdString(FoundPath(dataDirectory, foundModel_->Row(row)));
    }
    emit filesChosen(files);
    // Only checked rows open; a highlighted row without its check would leave the user
    // wondering why nothing happens.
    if (files.isEmpty() && foundModel_->rowCount() > 0)
        emit statusMessage(
            TranslateQ("Keine Datei angehakt: geöffnet werden nur angehakte Dateien"));
}

void SearchPage::AFileViewDblClick(int row) {
    // The protocol of that row alone, checked or not.
    if (row < 0 || row >= foundModel_->rowCount())
        return;
    emit filesChosen(
        {QString::fromStdString(FoundPath(dataDirectory_.toStdString(), foundModel_->Row(row)))});
}

void SearchPage::AButtonCancelClick() {
    // Only signals; the page itself closes nothing.
    emit closeRequested();
}

void SearchPage::AButtonHelpClick() {
    ShowHelpTopic(2301);
}

}  // namespace scopra
