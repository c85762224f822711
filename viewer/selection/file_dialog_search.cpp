// The search page of the open dialog: date presets, the search with its progress box, the
// check toggle, sorting, another data directory and opening the checked rows.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <atomic>
#include <mutex>
#include <vector>

#include "frame/background_work.h"
#include "frame/folder_chooser.h"
#include "frame/help.h"
#include "frame/ui_language.h"
#include "selection/abort_form.h"
#include "selection/archive_search.h"
#include "selection/checked_date_edit.h"
#include "selection/file_dialog_form.h"
#include "selection/found_list_model.h"
#include "selection/protocol_list_view.h"

namespace scopra {

// What the running search hands over to the window: the rows found and not yet listed, and
// how far it has come. Written on the search thread, taken on the GUI thread.
struct TFileDialogForm::SearchState {
    // Relaxed order is enough: these two values only feed the progress bar and guard no other
    // data.
    std::atomic<size_t> position{0};  // the candidate being taken
    // Stays zero until the walk reports a total, and while it is zero the progress bar is left
    // untouched.
    std::atomic<size_t> total{0};     // candidates, once the walk is done
    std::mutex mutex;
    std::vector<FoundProtocol> pending;  // guarded by mutex
    std::string status;                  // the last row found; guarded by mutex
    // Not atomic: its only write is the last step of the search thread.
    size_t candidates = 0;               // read by the window once the search has ended
};

// Reads the current picker state so the preset can keep the values it does not set, then writes
// the result back. The combo index is cast to DateRange, so the drop-down order must match the
// enum.
void TFileDialogForm::AComboRangeChange() {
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

SearchCriteria TFileDialogForm::CurrentCriteria() const {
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
    // The status combo's index is cast directly, so its entries must follow the order of
    // ResultFilter.
    criteria.result = static_cast<ResultFilter>(AComboStatus->currentIndex());
    return criteria;
}

bool TFileDialogForm::Searching() const {
    return searchWork_->Running();
}

void TFileDialogForm::SetSearchRun(SearchRun run) {
    searchRun_ = std::move(run);
}

void TFileDialogForm::AButtonSearchClick() {
    // A second click while a search is running does nothing.
    if (searchWork_->Running())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    foundCount_ = 0;
    foundModel_->Clear();
    // The box comes up at once, before the walk over the archive; it is modal to the whole
    // program until the search has ended, so nothing starts a second one meanwhile.
    if (abortForm_ == nullptr)
        abortForm_ = new TAbortForm(this);
    // UniqueConnection keeps repeated searches from stacking more connections on the reused box,
    // which is created on the first search only.
    connect(abortForm_, &TAbortForm::cancelRequested, searchWork_, &BackgroundWork::Cancel,
            Qt::UniqueConnection);
    abortForm_->Start();

    // Each search gets its own state. The worker lambda holds its own shared pointer, so the state
    // outlives search_.reset() in SearchEnded.
    auto state = std::make_shared<SearchState>();
    search_ = state;
    // The criteria and the run function are copied into the worker when the search starts, so
    // edits made during the search do not reach it.
    searchWork_->Start(
        [state, run = searchRun_, criteria = CurrentCriteria()](const std::stop_token& stop) {
            SearchObserver observer;
            // The candidate's path is ignored; only the position and the total go to the window.
            observer.candidate = [&](size_t index, size_t total, const std::string&) {
                state->total.store(total, std::memory_order_relaxed);
                state->position.store(index, std::memory_order_relaxed);
            };
            // Each found row is queued under the mutex and becomes the latest status text. The
            // window then takes the queued rows in batches.
            observer.found = [&](const FoundProtocol& found) {
                const std::lock_guard lock(state->mutex);
                state->status = found.folder + '/' + found.fileName;
                state->pending.push_back(found);
            };
            // The run asks this to end early. It answers from the worker's stop token, which
            // Cancel on the progress box sets.
            observer.cancelled = [&] { return stop.stop_requested(); };
            state->candidates = run(criteria, observer).candidates;
        });
}

void TFileDialogForm::ShowSearchProgress() {
    // There is nothing to show once SearchEnded has dropped the state.
    if (!search_)
        return;
    SearchState& state = *search_;
    std::vector<FoundProtocol> rows;
    std::string status;
    {
        const std::lock_guard lock(state.mutex);
        rows.swap(state.pending);
        status.swap(state.status);
    }
    if (const size_t total = state.total.load(std::memory_order_relaxed); total > 0) {
        // Positions are indices, so the maximum is one less than the total: with 50 candidates the
        // bar runs from 0 to 49.
        abortForm_->SetMaximum(static_cast<int>(total) - 1);
        abortForm_->SetPosition(static_cast<int>(state.position.load(std::memory_order_relaxed)));
    }
    if (!status.empty())
        abortForm_->SetStatus(QString::fromStdString(status));
    if (!rows.empty()) {
        foundCount_ += static_cast<int>(rows.size());
        foundModel_->AddRows(std::move(rows));
    }
}

void TFileDialogForm::SearchEnded() {
    abortForm_->hide();
    // Sorts by measure date only when the run reported at least one candidate.
    if (search_->candidates > 0)
        SortByColumn(FoundListModel::kMeasureDate);
    search_.reset();
    AButtonOpen->setEnabled(foundModel_->rowCount() > 0);
    if (AButtonOpen->isEnabled())
        AButtonOpen->setFocus();
    ShowFileCount();
    // Pairs with the wait cursor set in AButtonSearchClick.
    QApplication::restoreOverrideCursor();
    emit searchFinished();
}

void TFileDialogForm::SortByColumn(int column) {
    foundModel_->SortByColumn(column);
}

void TFileDialogForm::AFileViewColumnClick(int column) {
    foundModel_->ColumnClick(column);
}

void TFileDialogForm::AButtonCheckClick() {
    // The click has already toggled the button. Down unchecks the selected rows and the label then
    // offers "Auswählen"; up checks them and the label offers "Abwählen".
    const bool down = AButtonCheck->isChecked();
    for (int row : AFileView->SelectedRows())
        foundModel_->SetChecked(row, !down);
    AFileView->CurrentView()->setFocus();
    AButtonCheckName();
}

void TFileDialogForm::AButtonCheckName() {
    AButtonCheck->setText(AButtonCheck->isChecked() ? TranslateQ("Auswählen")
                                                    : TranslateQ("Abwählen"));
}

void TFileDialogForm::AFileViewSelectItem(const QItemSelection& selected) {
    if (selected.isEmpty())
        return;
    const QModelIndex current = AFileView->SelectionModel()->currentIndex();
    // Prefers the current row when it is among the newly selected ones, otherwise takes the last
    // selected index. For a checked row the button stays up and reads "Abwählen".
    const int row = current.isValid() && selected.contains(current)
                        ? current.row()
                        : selected.indexes().last().row();
    AButtonCheck->setChecked(!foundModel_->Checked(row));
    AButtonCheckName();
}

void TFileDialogForm::AButtonReportClick() {
    AFileView->SetReportStyle(true);
}

void TFileDialogForm::AButtonListClick() {
    AFileView->SetReportStyle(false);
}

void TFileDialogForm::AButtonBaseClick() {
    const QString prompt = TranslateQ("Anderes Datenverzeichnis wählen");
    QString folder;
    bool confirmed = false;
    // Without a chooser nothing is asked, and the data directory stays as it was.
    if (folderChooser_ != nullptr)
        confirmed = folderChooser_->ChooseFolder(prompt, &folder);
    if (confirmed && !folder.isEmpty()) {
        foundCount_ = 0;
        ShowFileCount();
        foundModel_->Clear();
        AButtonOpen->setEnabled(false);
        // Stored with one trailing "/". The status line below shows the directory whether it
        // changed or not.
        dataDirectory_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
    StatusPanel->setText(TranslateArgs("Datenverzeichnis: %1", dataDirectory_));
}

void TFileDialogForm::AButtonOpenClick() {
    selectedFiles_.clear();
    const std::string dataDirectory = dataDirectory_.toStdString();
    // Paths are collected in list order, from checked rows only, each joined to the current data
    // directory.
    for (int row = 0; row < foundModel_->rowCount(); ++row) {
        if (foundModel_->Checked(row))
            selectedFiles_ << QString::fromStdString(
                FoundPath(dataDirectory, foundModel_->Row(row)));
    }
    if (!selectedFiles_.isEmpty()) {
        HandOver(selectedFiles_);
        return;
    }
    // Only checked rows open; a highlighted row without its check would leave the user
    // wondering why nothing happens.
    if (foundModel_->rowCount() > 0)
        StatusPanel->setText(
            TranslateQ("Keine Datei angehakt: geöffnet werden nur angehakte Dateien"));
}

void TFileDialogForm::AFileViewDblClick(int row) {
    // The protocol of that row alone, checked or not.
    if (row < 0 || row >= foundModel_->rowCount())
        return;
    selectedFiles_.clear();
    selectedFiles_ << QString::fromStdString(
        FoundPath(dataDirectory_.toStdString(), foundModel_->Row(row)));
    HandOver(selectedFiles_);
}

void TFileDialogForm::HandOver(const QStringList& paths) {
    // Both pages hand their chosen paths out through this one signal.
    emit protocolsChosen(paths);
}

void TFileDialogForm::AButtonHelpClick() {
    ShowHelpTopic(2301);
}

}  // namespace scopra
