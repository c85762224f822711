// The search page of the open dialog: date presets, the search with its progress box, the
// check toggle, sorting, another data directory and opening the checked rows.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <vector>

#include "frame/folder_chooser.h"
#include "frame/help.h"
#include "frame/ui_language.h"
#include "selection/abort_form.h"
#include "selection/archive_search.h"
#include "selection/candidates.h"
#include "selection/checked_date_edit.h"
#include "selection/file_dialog_form.h"
#include "selection/found_list_model.h"
#include "selection/protocol_list_view.h"

namespace scopra {
namespace {

// The search lets the user interface run between files; more often than a screen refresh
// would only slow the search down.
constexpr qint64 kEventInterval = 15;  // milliseconds

}  // namespace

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
    criteria.result = static_cast<ResultFilter>(AComboStatus->currentIndex());
    return criteria;
}

void TFileDialogForm::AButtonSearchClick() {
    if (searching_)
        return;
    searching_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    foundCount_ = 0;
    const SearchCriteria criteria = CurrentCriteria();
    const std::vector<std::string> candidates = CollectCandidates(criteria);
    foundModel_->Clear();

    if (!candidates.empty()) {
        if (abortForm_ == nullptr)
            abortForm_ = new TAbortForm(this);
        abortForm_->Start();
        abortForm_->SetMaximum(static_cast<int>(candidates.size()) - 1);
    }

    // Rows wait here between two turns of the event loop and then join the list together.
    std::vector<FoundProtocol> pending;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    size_t checks = 0;
    SearchObserver observer;
    observer.candidate = [this](size_t index, size_t, const std::string&) {
        abortForm_->SetPosition(static_cast<int>(index));
    };
    observer.found = [this, &pending](const FoundProtocol& found) {
        abortForm_->SetStatus(QString::fromStdString(found.folder + '/' + found.fileName));
        ++foundCount_;
        pending.push_back(found);
    };
    observer.cancelled = [&]() {
        // Called before each candidate: after the first one the user interface gets its turn,
        // so that "Abbrechen" takes effect.
        if (checks++ == 0)
            return false;
        if (checks == 2 || sinceEvents.elapsed() >= kEventInterval) {
            foundModel_->AddRows(std::move(pending));
            pending.clear();
            QApplication::processEvents();
            sinceEvents.restart();
        }
        return !abortForm_->Showing();
    };
    SearchCandidates(criteria, candidates, observer);
    foundModel_->AddRows(std::move(pending));

    if (!candidates.empty()) {
        abortForm_->hide();
        SortByColumn(FoundListModel::kMeasureDate);
    }
    AButtonOpen->setEnabled(foundModel_->rowCount() > 0);
    if (AButtonOpen->isEnabled())
        AButtonOpen->setFocus();
    ShowFileCount();
    QApplication::restoreOverrideCursor();
    searching_ = false;
}

void TFileDialogForm::SortByColumn(int column) {
    foundModel_->SortByColumn(column);
}

void TFileDialogForm::AFileViewColumnClick(int column) {
    foundModel_->ColumnClick(column);
}

void TFileDialogForm::AButtonCheckClick() {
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
    if (folderChooser_ != nullptr)
        confirmed = folderChooser_->ChooseFolder(prompt, &folder);
    if (confirmed && !folder.isEmpty()) {
        foundCount_ = 0;
        ShowFileCount();
        foundModel_->Clear();
        AButtonOpen->setEnabled(false);
        dataDirectory_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
    StatusPanel->setText(TranslateArgs("Datenverzeichnis: %1", dataDirectory_));
}

void TFileDialogForm::AButtonOpenClick() {
    selectedFiles_.clear();
    const std::string dataDirectory = dataDirectory_.toStdString();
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
    emit protocolsChosen(paths);
}

void TFileDialogForm::AButtonHelpClick() {
    ShowHelpTopic(2301);
}

}  // namespace scopra
