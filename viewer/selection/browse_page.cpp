/*
 * Builds the browse page's widgets and connects them. A folder can be picked in the tree, typed
 * into the edit box or reached by a shortcut button. GoToFolder turns each of these into a tree
 * selection while the tree is active, and the tree's Change signal clears the model and refills it
 * through ListProtocolFolder. The list's selection sets openMode_ and selectedCount_, and "Öffnen"
 * either emits filesChosen or goes into a folder. Activate and Deactivate bring the tree up and
 * take it down around each showing, and the edit box keeps the page's folder in between.
 */
#include "selection/browse_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/deferred_icon.h"
#include "frame/help.h"
#include "frame/settings.h"
#include "frame/system_services.h"
#include "frame/ui_language.h"
#include "selection/browse_layout.h"
#include "selection/browse_list_model.h"
#include "selection/browse_listing.h"
#include "selection/folder_tree.h"
#include "selection/open_dialog_controls.h"
#include "selection/protocol_list_view.h"

namespace scopra {
namespace {

QString WithoutTrailingSlash(QString path) {
    // The size check keeps a lone "/" as the root, while "/data//" becomes "/data".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

}  // namespace

BrowsePage::BrowsePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectionTab"));
    browseModel_ = new BrowseListModel(this);
    BuildControls();
    documentsFolder_ = PersonalFolder();
    // documentsFolder_ has to be set before DocumentsOrHome reads it. This first GoToFolder may
    // only fill the edit box, which Activate reads again later.
    GoToFolder(DocumentsOrHome());
}

BrowsePage::~BrowsePage() {
    // The widgets go before this page's connections: no handler may run on a half-destroyed
    // page (the folder tree reports its last selection change when it goes).
    for (QObject* sender : std::initializer_list<QObject*>{
             SFolderTree, SFileView, SFileView->SelectionModel(), SEditDirectory})
        QObject::disconnect(sender, nullptr, this, nullptr);
    // The tree goes down only after the disconnects, so its final selection change reaches no slot
    // of this page.
    SFolderTree->SetActive(false);
}

void BrowsePage::BuildControls() {
    SLabelDirectory = new QLabel(this);
    SLabelDirectory->setObjectName(QStringLiteral("SLabel1"));
    SEditDirectory = new QLineEdit(this);
    SEditDirectory->setObjectName(QStringLiteral("SEditDirectory"));
    SLabelDirectory->setBuddy(SEditDirectory);
    SDocumentsDir = new QToolButton(this);
    SDocumentsDir->setObjectName(QStringLiteral("SDocumentsDir"));
    SDocumentsDir->setIcon(DeferredStandardIcon(QStyle::SP_DirHomeIcon));
    SDocumentsDir->setAutoRaise(true);
    SDataDir = new QToolButton(this);
    SDataDir->setObjectName(QStringLiteral("SDataDir"));
    SDataDir->setIcon(DeferredStandardIcon(QStyle::SP_DriveHDIcon));
    SDataDir->setAutoRaise(true);
    SButtonReport = ViewButton(this, "SButtonReport", QStyle::SP_FileDialogDetailedView);
    SButtonList = ViewButton(this, "SButtonList", QStyle::SP_FileDialogListView);
    auto* views = new QButtonGroup(this);
    views->setExclusive(true);
    views->addButton(SButtonReport);
    views->addButton(SButtonList);
    SButtonReport->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addWidget(SLabelDirectory);
    top->addWidget(SEditDirectory, 1);
    top->addWidget(SDocumentsDir);
    top->addWidget(SDataDir);
    top->addSpacing(8);
    top->addWidget(SButtonReport);
    top->addWidget(SButtonList);

    SFolderTree = new TFolderTree(this);
    SFolderTree->setObjectName(QStringLiteral("SFolderTree"));
    SFolderTree->SetFolderOptions({.network = true});
    SFolderTree->setIndentation(19);
    SFileView = new ProtocolListView(this);
    SFileView->setObjectName(QStringLiteral("SFileView"));
    // Initial column widths, given in the order of BrowseListModel::Column.
    SFileView->SetModel(browseModel_, {160, DateColumnWidth(SFileView, 130), 55, 150, 150});

    auto* middle = new QHBoxLayout;
    middle->setSpacing(9);
    middle->addWidget(SFolderTree);
    middle->addWidget(SFileView, 1);

    SButtonOpen = NamedButton(this, "SButtonOpen");
    // Open stays disabled until SFileViewSelectItem sees a selected row.
    SButtonOpen->setEnabled(false);
    SButtonCancel = NamedButton(this, "SButtonCancel");
    SButtonHelp = NamedButton(this, "SButtonHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SButtonOpen);
    buttons->addWidget(SButtonCancel);
    buttons->addWidget(SButtonHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(SFolderTree, &TFolderTree::Change, this, &BrowsePage::SFolderTreeChange);
    connect(SFileView, &ProtocolListView::columnClicked, this, &BrowsePage::SFileViewColumnClick);
    connect(SFileView, &ProtocolListView::rowActivated, this, &BrowsePage::SFileViewDblClick);
    connect(SFileView->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BrowsePage::SFileViewSelectItem);
    connect(SEditDirectory, &QLineEdit::editingFinished, this, &BrowsePage::SEditDirectoryExit);
    connect(SDocumentsDir, &QToolButton::clicked, this, &BrowsePage::SDocumentsDirClick);
    connect(SDataDir, &QToolButton::clicked, this, &BrowsePage::SDataDirClick);
    connect(SButtonReport, &QToolButton::clicked, this, &BrowsePage::SButtonReportClick);
    connect(SButtonList, &QToolButton::clicked, this, &BrowsePage::SButtonListClick);
    connect(SButtonOpen, &QPushButton::clicked, this, &BrowsePage::SButtonOpenClick);
    connect(SButtonCancel, &QPushButton::clicked, this, &BrowsePage::SButtonCancelClick);
    connect(SButtonHelp, &QPushButton::clicked, this, &BrowsePage::SButtonHelpClick);
}

void BrowsePage::RetranslateUi() {
    SLabelDirectory->setText(TranslateQ("Verzeichnis:"));
    // The documents tooltip is set again in SetDocumentsFolder and Activate, because the folder
    // can change between translations.
    SDocumentsDir->setToolTip(TranslateArgs("\"%1\" öffnen", documentsFolder_));
    SDataDir->setToolTip(TranslateQ("Tarvex Datenverzeichnis öffnen"));
    SButtonReport->setToolTip(TranslateQ("Detailansicht"));
    SButtonList->setToolTip(TranslateQ("Listenansicht"));
    SButtonOpen->setText(TranslateQ("Öffnen"));
    SButtonCancel->setText(TranslateQ("Schließen"));
    SButtonHelp->setText(TranslateQ("Hilfe"));
    SButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));
    browseModel_->Retranslate();
}

void BrowsePage::SetDocumentsFolder(const QString& folder) {
    documentsFolder_ = folder;
    SDocumentsDir->setToolTip(TranslateArgs("\"%1\" öffnen", documentsFolder_));
}

void BrowsePage::Activate() {
    selectedCount_ = 0;
    SButtonCancel->setText(TranslateQ("Schließen"));
    SDocumentsDir->setToolTip(TranslateArgs("\"%1\" öffnen", documentsFolder_));
    SFolderTree->SetActive(true);
    // The edit box holds the folder from the last showing, so the fresh tree selects it again. An
    // empty box leaves the tree as it is.
    if (!SEditDirectory->text().isEmpty())
        GoToFolder(SEditDirectory->text());
}

void BrowsePage::Deactivate() {
    browseModel_->Clear();
    SFolderTree->SetActive(false);
}

void BrowsePage::LayOut(int outerWidth) {
    // Only the tree gets a fixed width. The list has stretch factor 1 in the middle row, so it
    // takes the rest.
    SFolderTree->setFixedWidth(BrowsePaneLayout(outerWidth).treeWidth);
}

void BrowsePage::GoToFolder(const QString& path) {
    QString folder = path.trimmed();
    const QFileInfo info(folder);
    // Both "docs" (relative) and the path of a plain file fall back to "/". For a directory,
    // isExecutable means it can be entered.
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir() || !info.isExecutable())
        folder = QStringLiteral("/");
    // While the tree is inactive (between showings), only the edit box changes, and Activate
    // navigates there later.
    if (SFolderTree->Active()) {
        const FolderNode* node = SFolderTree->SelectPath(folder);
        if (node != nullptr) {
            // The path is shown as the tree holds it for the node, not as typed.
            SEditDirectory->setText(WithoutTrailingSlash(SFolderTree->PathOf(node)));
            return;
        }
    }
    // When the tree is inactive or cannot select the path, the edit box shows the folder, but this
    // call does not refill the list.
    SEditDirectory->setText(WithoutTrailingSlash(folder));
}

void BrowsePage::SFolderTreeChange() {
    if (!SFolderTree->Active())
        return;  // the tree is taken down as the dialog closes: the page keeps its folder
    // The selection disappears with the cleared model, so Open must not stay enabled.
    SButtonOpen->setEnabled(false);
    browseModel_->Clear();
    const QString folder = SFolderTree->SelectedPath();
    SEditDirectory->setText(WithoutTrailingSlash(folder));
    if (!folder.isEmpty()) {
        // The listing runs on the GUI thread and reads every protocol's summary, so a wait cursor
        // covers it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        browseModel_->SetEntries(ListProtocolFolder(folder.toStdString()));
        QApplication::restoreOverrideCursor();
    }
    // countChanged is emitted only when the count actually drops to 0.
    if (selectedCount_ != 0) {
        selectedCount_ = 0;
        emit countChanged();
    }
}

void BrowsePage::SFileViewSelectItem(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    // The open mode follows the entry whose selection changed last.
    const QItemSelection& changed = selected.isEmpty() ? deselected : selected;
    // Both sets empty means no row changed, and openMode_ and the count stay as they were.
    if (changed.isEmpty())
        return;
    // The last index of the changed range decides. Its row is the same for every column of that
    // row.
    const int row = changed.indexes().last().row();
    openMode_ = browseModel_->Entry(row).isFolder ? kOpenFolder : kOpenProtocols;

    int protocols = 0;
    const std::vector<int> rows = SFileView->SelectedRows();
    for (int selectedRow : rows) {
        if (!browseModel_->Entry(selectedRow).isFolder)
            ++protocols;
    }
    // Any selected row enables Open, a folder or a protocol, while the count covers only
    // protocols. countChanged is emitted on every selection change here.
    SButtonOpen->setEnabled(!rows.empty());
    selectedCount_ = protocols;
    emit countChanged();
}

QString BrowsePage::FolderPrefix() const {
    QString folder = SEditDirectory->text();
    // A root "/" stays "/", so names join it as "/name".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void BrowsePage::SButtonOpenClick() {
    const std::vector<int> rows = SFileView->SelectedRows();
    // In protocol mode, selected folders are skipped, and the emitted list may be empty.
    if (openMode_ == kOpenProtocols) {
        QStringList files;
        for (int row : rows) {
            const BrowseEntry& entry = browseModel_->Entry(row);
            if (!entry.isFolder)
                files << FolderPrefix() + QString::fromStdString(entry.name);
        }
        emit filesChosen(files);
        return;
    }
    // In folder mode, the first selected folder in SelectedRows order is entered. A selection of
    // protocols only does nothing.
    for (int row : rows) {
        const BrowseEntry& entry = browseModel_->Entry(row);
        if (entry.isFolder) {
            GoToFolder(FolderPrefix() + QString::fromStdString(entry.name));
            return;
        }
    }
}

void BrowsePage::SFileViewDblClick() {
    // A double click acts only when Open would, which means at least one row is selected.
    if (SButtonOpen->isEnabled())
        SButtonOpenClick();
}

void BrowsePage::SFileViewColumnClick(int column) {
    browseModel_->ColumnClick(column);
}

void BrowsePage::SEditDirectoryExit() {
    // editingFinished also fires on focus loss. The modified flag stops an unchanged box from
    // navigating again.
    if (SEditDirectory->isModified()) {
        SEditDirectory->setModified(false);
        GoToFolder(SEditDirectory->text());
    }
}

void BrowsePage::SDocumentsDirClick() {
    GoToFolder(DocumentsOrHome());
}

QString BrowsePage::DocumentsOrHome() const {
    // Also a documents folder removed while the program runs.
    return QFileInfo(documentsFolder_).isDir() ? documentsFolder_ : QDir::homePath();
}

void BrowsePage::SDataDirClick() {
    // A data directory that does not exist or cannot be entered leads to "/" through GoToFolder.
    GoToFolder(QString::fromStdString(Settings().absoluteDataDir));
}

void BrowsePage::SButtonReportClick() {
    SFileView->SetReportStyle(true);
}

void BrowsePage::SButtonListClick() {
    SFileView->SetReportStyle(false);
}

void BrowsePage::SButtonCancelClick() {
    emit closeRequested();
}

void BrowsePage::SButtonHelpClick() {
    ShowHelpTopic(2302);
}

}  // namespace scopra
