/*
 * Builds the frame of the open dialog: a tab widget holding the search and browse pages, above a
 * status bar with a stretching count text and a permanent source label. The frame routes the
 * pages' signals. Chosen files go out as protocolsChosen, count changes refresh the status text,
 * and close requests close the dialog. Window placement and the active page are restored at
 * construction and saved at destruction under one key. Showing resets both pages and clears the
 * files chosen last, and hiding clears the search list and deactivates the browse page.
 */
#include "selection/file_dialog_form.h"

#include <QEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "selection/browse_page.h"
#include "selection/search_page.h"

namespace scopra {
namespace {

constexpr int kMinimumWidth = 546;
constexpr int kMinimumHeight = 436;
// The key under which the dialog's placement and active page are stored and read back.
const QString kPositionKey = QStringLiteral("FileDialog");

}  // namespace

TFileDialogForm::TFileDialogForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFileDialogForm"));
    // A free-standing window with a title, minimise and maximise buttons and a close button. It is
    // not modal, so the main window stays usable while it is open.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setSizeGripEnabled(true);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    AsisstantTab = new SearchPage(PageControl);
    SelectionTab = new BrowsePage(PageControl);
    // Tab texts stay empty here; RetranslateUi fills them in, together with the pages' own texts.
    PageControl->addTab(AsisstantTab, QString());
    PageControl->addTab(SelectionTab, QString());
    connect(PageControl, &QTabWidget::currentChanged, this, &TFileDialogForm::PageControlChange);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusText"));
    StatusBar->addWidget(StatusPanel, 1);
    SourcePanel = new QLabel(StatusBar);
    SourcePanel->setObjectName(QStringLiteral("SearchSource"));
    StatusBar->addPermanentWidget(SourcePanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);
    layout->addWidget(PageControl, 1);
    layout->addWidget(StatusBar);

    connect(AsisstantTab, &SearchPage::filesChosen, this, &TFileDialogForm::FilesChosen);
    connect(AsisstantTab, &SearchPage::countChanged, this, &TFileDialogForm::ShowFileCount);
    connect(AsisstantTab, &SearchPage::statusMessage, StatusPanel, &QLabel::setText);
    connect(AsisstantTab, &SearchPage::sourceMessage, SourcePanel, &QLabel::setText);
    connect(AsisstantTab, &SearchPage::closeRequested, this, &QDialog::close);
    connect(SelectionTab, &BrowsePage::filesChosen, this, &TFileDialogForm::FilesChosen);
    connect(SelectionTab, &BrowsePage::countChanged, this, &TFileDialogForm::ShowFileCount);
    connect(SelectionTab, &BrowsePage::closeRequested, this, &QDialog::close);

    RetranslateUi();
    // The minimum size is also the starting size. A stored placement, read next, can replace it.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);
    const int page = RestoreWindowPlacement(this, kPositionKey, PlacementParts::Full);
    // Any stored page other than the browse page, including an unknown value, opens the search
    // page.
    PageControl->setCurrentIndex(page == kBrowsePage ? kBrowsePage : kSearchPage);
}

TFileDialogForm::~TFileDialogForm() {
    // The pages go before this dialog's connections: no handler may run on a half-destroyed
    // dialog.
    for (QObject* sender : std::initializer_list<QObject*>{AsisstantTab, SelectionTab, PageControl})
        QObject::disconnect(sender, nullptr, this, nullptr);
    // The active page is saved with the placement, so the next construction reopens the same tab.
    SaveWindowPlacement(this, kPositionKey, PlacementParts::Full, PageControl->currentIndex());
    selectedFiles_.clear();
}

void TFileDialogForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Protokolle öffnen"));
    PageControl->setTabText(kSearchPage, TranslateQ("Assistent"));
    PageControl->setTabText(kBrowsePage, TranslateQ("Auswahl"));
    AsisstantTab->RetranslateUi();
    SelectionTab->RetranslateUi();
    ShowFileCount();
}

void TFileDialogForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

void TFileDialogForm::SetAbortForm(TAbortForm* abortForm) {
    AsisstantTab->SetAbortForm(abortForm);
}

TAbortForm* TFileDialogForm::AbortForm() const {
    return AsisstantTab->AbortForm();
}

void TFileDialogForm::SetFolderChooser(FolderChooser* chooser) {
    AsisstantTab->SetFolderChooser(chooser);
}

void TFileDialogForm::ShowDialog() {
    show();
    raise();
    activateWindow();
}

QString TFileDialogForm::StatusText() const {
    return StatusPanel->text();
}

void TFileDialogForm::ShowFileCount() {
    // The count comes from the page on display: selected files on the browse page and found files
    // on the search page. Zero and one have their own texts, and 3 gives "3 Dateien ausgewählt".
    if (PageControl->currentIndex() == kBrowsePage) {
        const int count = SelectionTab->SelectedCount();
        if (count == 0)
            StatusPanel->setText(TranslateQ("Keine Dateien ausgewählt"));
        else if (count == 1)
            StatusPanel->setText(TranslateQ("Eine Datei ausgewählt"));
        else
            StatusPanel->setText(TranslateArgs("%1 Dateien ausgewählt", count));
    } else {
        const int count = AsisstantTab->FoundCount();
        if (count == 0)
            StatusPanel->setText(TranslateQ("Keine Dateien gefunden"));
        else if (count == 1)
            StatusPanel->setText(TranslateQ("Eine Datei gefunden"));
        else
            StatusPanel->setText(TranslateArgs("%1 Dateien gefunden", count));
    }
}

void TFileDialogForm::PageControlChange() {
    ShowFileCount();
    // The source label belongs to the search page and is hidden while the browse page is shown.
    SourcePanel->setVisible(PageControl->currentWidget() == AsisstantTab);
}

void TFileDialogForm::FilesChosen(const QStringList& paths) {
    // The list is stored even when it is empty, but only a non-empty list is emitted to the
    // viewer.
    selectedFiles_ = paths;
    if (!selectedFiles_.isEmpty())
        emit protocolsChosen(selectedFiles_);
}

void TFileDialogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only show events caused by the program itself reset the pages. Those from the window system,
    // such as restoring a minimised window, keep the list as it is.
    if (!event->spontaneous())
        FormShow();
}

void TFileDialogForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // In the same way, only a hide requested by the program clears the search list and deactivates
    // the browse page.
    if (!event->spontaneous())
        FormClose();
}

void TFileDialogForm::FormShow() {
    selectedFiles_.clear();
    AsisstantTab->Reset();
    SelectionTab->Activate();
    ShowFileCount();
}

void TFileDialogForm::FormClose() {
    AsisstantTab->ClearList();
    SelectionTab->Deactivate();
}

void TFileDialogForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The browse page lays itself out from the frame's outer width, window border included.
    SelectionTab->LayOut(frameGeometry().width());
}

}  // namespace scopra
