// The browse page ("Auswahl") of the open dialog: any folder of the machine picked in a folder
// tree, its subfolders and protocols in one list, and opening either a folder or the selected
// protocols. The page keeps its folder between showings of the dialog.
#pragma once

#include <QStringList>
#include <QWidget>

class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace scopra {

class BrowseListModel;
class ProtocolListView;
class TFolderTree;

class BrowsePage : public QWidget {
    Q_OBJECT
  public:
    // The open mode of "Öffnen" (the button's tag).
    enum OpenMode { kOpenFolder = 0, kOpenProtocols = 1 };

    explicit BrowsePage(QWidget* parent = nullptr);
    ~BrowsePage() override;

    // The documents folder of the shortcut; by default the user's. A folder that does not
    // exist (any more) stands for the home folder.
    void SetDocumentsFolder(const QString& folder);
    const QString& DocumentsFolder() const { return documentsFolder_; }

    int SelectedCount() const { return selectedCount_; }
    OpenMode BrowseOpenMode() const { return openMode_; }
    BrowseListModel* BrowseModel() const { return browseModel_; }
    TFolderTree* FolderTree() const { return SFolderTree; }

    // Makes a folder current: a folder that does not exist or cannot be read leads to the
    // root folder.
    void GoToFolder(const QString& path);

    // Each showing of the dialog: a fresh folder tree, and the page's folder selected in it.
    void Activate();
    // The dialog closes: the list is emptied and the tree taken down.
    void Deactivate();
    // The split between tree and list for the dialog's outer width.
    void LayOut(int outerWidth);
    void RetranslateUi();

  signals:
    // "Öffnen" on protocols (or a double click): their full paths in list order, possibly
    // none; the dialog keeps them and hands a non-empty list to the viewer.
    void filesChosen(const QStringList& paths);
    // SelectedCount changed: the status bar shows the count again.
    void countChanged();
    // "Schließen".
    void closeRequested();

  private slots:
    void SFolderTreeChange();
    void SFileViewSelectItem(const QItemSelection& selected, const QItemSelection& deselected);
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

  private:
    void BuildControls();
    QString FolderPrefix() const;
    QString DocumentsOrHome() const;

    QLabel* SLabelDirectory = nullptr;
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

    BrowseListModel* browseModel_ = nullptr;
    int selectedCount_ = 0;
    OpenMode openMode_ = kOpenFolder;
    QString documentsFolder_;
};

}  // namespace scopra
