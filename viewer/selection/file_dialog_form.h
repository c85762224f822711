// "Protokolle öffnen": the open dialog. The search page ("Assistent") finds protocols below the
// data directory by component, batch, number, date and result; the browse page ("Auswahl")
// lists the protocols of any folder picked in a folder tree. "Öffnen" hands the chosen full
// paths to the viewer, which shows itself above the dialog; the dialog stays open behind it.
//
// The dialog is created once at program start and shown without blocking the main window.
// Its handlers carry the names of the events they answer (AButtonSearchClick, ...); the
// search page's handlers live in file_dialog_search.cpp, the browse page's in
// file_dialog_browse.cpp.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "selection/date_presets.h"
#include "selection/search_criteria.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QItemSelection;
class QTreeWidgetItem;

namespace scopra {

class BackgroundWork;
class BrowseListModel;
class CheckedDateEdit;
class FolderChooser;
class FoundListModel;
class ProtocolListView;
class TAbortForm;
class TFolderTree;
struct SearchObserver;
struct SearchOutcome;

class TFileDialogForm : public QDialog {
    Q_OBJECT
  public:
    enum Page { kSearchPage = 0, kBrowsePage = 1 };
    // The open mode of the browse page's "Öffnen" (the button's tag).
    enum OpenMode { kOpenFolder = 0, kOpenProtocols = 1 };

    explicit TFileDialogForm(QWidget* parent = nullptr);
    ~TFileDialogForm() override;

    // The progress box shown while a search runs (the program's one, created after the
    // dialog); a search without one makes its own.
    void SetAbortForm(TAbortForm* abortForm);
    // The search "Suchen" runs, off the GUI thread: SearchArchive unless replaced.
    using SearchRun =
        std::function<SearchOutcome(const SearchCriteria&, const SearchObserver& observer)>;
    void SetSearchRun(SearchRun run);
    // Where "Anderer Pfad ..." asks for another data directory (the folder selection
    // dialog); without one the button does nothing but show the current directory.
    void SetFolderChooser(FolderChooser* chooser);
    // Today's date for the date presets; by default the local clock.
    void SetTodayClock(TodayClock clock);
    // The documents folder of the browse page's shortcut; by default the user's.
    void SetDocumentsFolder(const QString& folder);

    // State for callers and tests.
    int FoundCount() const { return foundCount_; }
    int SelectedCount() const { return selectedCount_; }
    const QString& DataDirectory() const { return dataDirectory_; }
    const QStringList& SelectedFiles() const { return selectedFiles_; }
    QString StatusText() const;
    OpenMode BrowseOpenMode() const { return openMode_; }
    FoundListModel* FoundModel() const { return foundModel_; }
    BrowseListModel* BrowseModel() const { return browseModel_; }
    TAbortForm* AbortForm() const { return abortForm_; }
    // From "Suchen" until the search has ended and its rows are listed.
    bool Searching() const;

    // The search page's criteria as its controls hold them now.
    SearchCriteria CurrentCriteria() const;

    // Writes the count text of the active page into the status bar.
    void ShowFileCount();
    // Makes a folder current on the browse page.
    void GoToFolder(const QString& path);

  signals:
    // "Öffnen" (or a double click on a protocol): the chosen full paths, in list order, for
    // the viewer. The viewer runs modally; the dialog stays open behind it.
    void protocolsChosen(const QStringList& paths);
    // A search has ended (completed or cancelled); its rows are listed and sorted.
    void searchFinished();

  public slots:
    // Shows the dialog without blocking its owner (the main window's "Öffnen ...").
    void ShowDialog();

    // Search page.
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
    void SortByColumn(int column);
    // Browse page.
    void SFolderTreeChange();
    void SFileViewColumnClick(int column);
    void SFileViewDblClick();
    void SEditDirectoryExit();
    void SDocumentsDirClick();
    void SDataDirClick();
    void SButtonReportClick();
    void SButtonListClick();
    void SButtonOpenClick();
    void SButtonCancelClick();
    void SButtonHelpClick();
    // Form.
    void PageControlChange();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* BuildSearchPage();
    QWidget* BuildBrowsePage();
    void RetranslateUi();
    void FormShow();
    void FormClose();
    void FormResize();

    void AFileViewSelectItem(const QItemSelection& selected);
    void AButtonCheckName();
    void SFileViewSelectItem(const QItemSelection& selected, const QItemSelection& deselected);
    void HandOver(const QStringList& paths);
    void ShowSearchProgress();
    void SearchEnded();
    QString BrowseFolderPrefix() const;

    // Search page controls.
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

    // Browse page controls.
    QLabel* SLabel1 = nullptr;
    QLineEdit* SEditDirectory = nullptr;
    QToolButton* SDocumentsDir = nullptr;
    QToolButton* SDataDir = nullptr;
    QToolButton* SButtonReport = nullptr;
    QToolButton* SButtonList = nullptr;
    TFolderTree* SFolderTree = nullptr;
    ProtocolListView* SFileView = nullptr;
    QPushButton* SButtonOpen = nullptr;
    QPushButton* SButtonCancel = nullptr;
    QPushButton* SButtonHelp = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget* AsisstantTab = nullptr;
    QWidget* SelectionTab = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel = nullptr;

    TAbortForm* abortForm_ = nullptr;
    BackgroundWork* searchWork_ = nullptr;
    SearchRun searchRun_;
    // What the running search hands over to the window (file_dialog_search.cpp).
    struct SearchState;
    std::shared_ptr<SearchState> search_;
    FoundListModel* foundModel_ = nullptr;
    BrowseListModel* browseModel_ = nullptr;

    QString dataDirectory_;
    int foundCount_ = 0;
    int selectedCount_ = 0;
    QStringList selectedFiles_;
    OpenMode openMode_ = kOpenFolder;
    QString documentsFolder_;

    TodayClock today_;
    FolderChooser* folderChooser_ = nullptr;
};

}  // namespace scopra
