// "Protokolle öffnen": the open dialog. Two pages: the search page ("Assistent",
// SearchPage) finds protocols below the data directory; the browse page ("Auswahl",
// BrowsePage) lists the protocols of any folder picked in a folder tree. The dialog frame
// holds what both share: creation, placement, the status bar with the active page's count,
// showing and closing, and the files chosen last. "Öffnen" on either page hands the chosen
// full paths to the viewer, which shows itself above the dialog; the dialog stays open behind.
//
// The dialog is created once at program start and shown without blocking the main window.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QStatusBar;
class QTabWidget;

namespace scopra {

class BrowsePage;
class FolderChooser;
class SearchPage;
class TAbortForm;

class TFileDialogForm : public QDialog {
    Q_OBJECT
  public:
    enum Page { kSearchPage = 0, kBrowsePage = 1 };

    explicit TFileDialogForm(QWidget* parent = nullptr);
    ~TFileDialogForm() override;

    SearchPage* SearchPageWidget() const { return AsisstantTab; }
    BrowsePage* BrowsePageWidget() const { return SelectionTab; }

    // The services of the search page, set by the window order.
    void SetAbortForm(TAbortForm* abortForm);
    TAbortForm* AbortForm() const;
    void SetFolderChooser(FolderChooser* chooser);

    // The full paths chosen last with "Öffnen"; emptied at each showing.
    const QStringList& SelectedFiles() const { return selectedFiles_; }
    QString StatusText() const;

  signals:
    // "Öffnen" (or a double click on a protocol): the chosen full paths, in list order, for
    // the viewer. The viewer runs modally; the dialog stays open behind it.
    void protocolsChosen(const QStringList& paths);

  public slots:
    // Shows the dialog without blocking its owner (the main window's "Öffnen ...").
    void ShowDialog();

  private slots:
    void PageControlChange();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    void FormShow();
    void FormClose();
    // Writes the count text of the active page into the status bar.
    void ShowFileCount();
    void FilesChosen(const QStringList& paths);

    QTabWidget* PageControl = nullptr;
    SearchPage* AsisstantTab = nullptr;
    BrowsePage* SelectionTab = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel = nullptr;
    QLabel* SourcePanel = nullptr;  // the search page's: archive index or files

    QStringList selectedFiles_;
};

}  // namespace scopra
