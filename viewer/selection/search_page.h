// The search page ("Assistent") of the open dialog: finds protocols below the data directory
// by component, batch, number, date range and result, off the GUI thread behind the progress
// box, lists them with check boxes and hands the checked ones on. What the dialog frame shows
// of it (the count in the status bar, a message) it learns through the signals below.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "selection/date_presets.h"
#include "selection/search_criteria.h"

class QComboBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace scopra {

class BackgroundWork;
class CheckedDateEdit;
class FolderChooser;
class FoundListModel;
class ProtocolListView;
class TAbortForm;
struct SearchObserver;
struct SearchOutcome;

class SearchPage : public QWidget {
    Q_OBJECT
  public:
    explicit SearchPage(QWidget* parent = nullptr);
    ~SearchPage() override;

    // The progress box shown while a search runs (the program's one, created after the
    // dialog); a search without one makes its own.
    void SetAbortForm(TAbortForm* abortForm);
    TAbortForm* AbortForm() const { return abortForm_; }
    // The search "Suchen" runs, off the GUI thread: SearchArchive unless replaced.
    using SearchRun =
        std::function<SearchOutcome(const SearchCriteria&, const SearchObserver& observer)>;
    void SetSearchRun(SearchRun run);
    // Where "Anderer Pfad ..." asks for another data directory (the folder selection
    // dialog); without one the button does nothing but show the current directory.
    void SetFolderChooser(FolderChooser* chooser);
    // Today's date for the date presets; by default the local clock.
    void SetTodayClock(TodayClock clock);

    int FoundCount() const { return foundCount_; }
    const QString& DataDirectory() const { return dataDirectory_; }
    FoundListModel* FoundModel() const { return foundModel_; }
    // From "Suchen" until the search has ended and its rows are listed.
    bool Searching() const;

    // Each showing of the dialog: no rows, no count, the data directory of the settings.
    void Reset();
    // The dialog closes: the list is emptied.
    void ClearList();
    void RetranslateUi();

  signals:
    // "Öffnen" or a double click: the chosen full paths in list order (empty when nothing is
    // checked); the dialog keeps them and hands a non-empty list to the viewer.
    void filesChosen(const QStringList& paths);
    // FoundCount changed: the status bar shows the count again.
    void countChanged();
    // A text for the status bar in place of the count.
    void statusMessage(const QString& text);
    // After each search: whether the archive index answered or the files were read.
    void sourceMessage(const QString& text);
    // A search has ended (completed or cancelled); its rows are listed and sorted.
    void searchFinished();
    // "Schließen".
    void closeRequested();

  private slots:
    void AComboRangeChange();
    void AButtonSearchClick();
    void AButtonCheckClick();
    void AButtonReportClick();
    void AButtonListClick();
    void AButtonBaseClick();
    void AButtonOpenClick();
    void AButtonCancelClick();
    void AButtonHelpClick();
    void AFileViewColumnClick(int column);
    void AFileViewDblClick(int row);
    void AFileViewSelectItem(const QItemSelection& selected);

  private:
    void BuildControls();
    void AButtonCheckName();
    void SortByColumn(int column);
    SearchCriteria CurrentCriteria() const;
    void ShowSearchProgress();
    void SearchEnded();

    QLineEdit* AEditComp = nullptr;
    QLineEdit* AEditBatch = nullptr;
    QLineEdit* AEditIndex = nullptr;
    QComboBox* AComboRange = nullptr;
    CheckedDateEdit* ADateFirst = nullptr;
    CheckedDateEdit* ADateLast = nullptr;
    QComboBox* AComboStatus = nullptr;
    QPushButton* AButtonSearch = nullptr;
    QToolButton* AButtonReport = nullptr;
    QToolButton* AButtonList = nullptr;
    ProtocolListView* AFileView = nullptr;
    QPushButton* AButtonCheck = nullptr;
    QPushButton* AButtonBase = nullptr;
    QPushButton* AButtonOpen = nullptr;
    QPushButton* AButtonCancel = nullptr;
    QPushButton* AButtonHelp = nullptr;
    QLabel* ALabelComp = nullptr;
    QLabel* ALabelBatch = nullptr;
    QLabel* ALabelIndex = nullptr;
    QLabel* ALabelRange = nullptr;
    QLabel* ALabelFirst = nullptr;
    QLabel* ALabelLast = nullptr;
    QLabel* ALabelStatus = nullptr;

    FoundListModel* foundModel_ = nullptr;
    TAbortForm* abortForm_ = nullptr;
    BackgroundWork* searchWork_ = nullptr;
    SearchRun searchRun_;
    // What the running search hands over to the window.
    struct SearchState;
    static QString SourceText(const SearchState& state);
    std::shared_ptr<SearchState> search_;

    QString dataDirectory_;
    int foundCount_ = 0;
    TodayClock today_;
    FolderChooser* folderChooser_ = nullptr;
};

}  // namespace scopra
