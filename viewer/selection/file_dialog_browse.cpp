// The browse page of the open dialog: a folder tree, the folder's subfolders and protocols,
// and opening either a folder or the selected protocols.
#include <QApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "frame/help.h"
#include "frame/settings.h"
#include "selection/browse_list_model.h"
#include "selection/browse_listing.h"
#include "selection/file_dialog_form.h"
#include "selection/folder_tree.h"
#include "selection/protocol_list_view.h"

namespace scopra {
namespace {

// Strips every trailing "/" but keeps a lone root "/". For example, "/data//" becomes "/data" and
// "/" stays "/".
QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

}  // namespace

void TFileDialogForm::GoToFolder(const QString& path) {
    // A folder that does not exist or cannot be read leads to the root folder.
    QString folder = path.trimmed();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir() || !info.isExecutable())
        folder = QStringLiteral("/");
    // With an active folder tree, the edit shows the path of the node the tree selected. When the
    // tree finds no node, or the tree is inactive, the checked folder is shown as it was given.
    if (SFolderTree->Active()) {
        const FolderNode* node = SFolderTree->SelectPath(folder);
        if (node != nullptr) {
            SEditDirectory->setText(WithoutTrailingSlash(SFolderTree->PathOf(node)));
            return;
        }
    }
    SEditDirectory->setText(WithoutTrailingSlash(folder));
}

void TFileDialogForm::SFolderTreeChange() {
    // Each tree change starts from an empty list with Öffnen switched off. The wait cursor covers
    // only the reading of the folder's entries.
    SButtonOpen->setEnabled(false);
    browseModel_->Clear();
    const QString folder = SFolderTree->SelectedPath();
    SEditDirectory->setText(WithoutTrailingSlash(folder));
    if (!folder.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        browseModel_->SetEntries(ListProtocolFolder(folder.toStdString()));
        QApplication::restoreOverrideCursor();
    }
    // The count is reset and redrawn only if something had been selected, so an unchanged zero is
    // not written again.
    if (selectedCount_ != 0) {
        selectedCount_ = 0;
        ShowFileCount();
    }
}

void TFileDialogForm::SFileViewSelectItem(const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    // The open mode follows the entry whose selection changed last.
    const QItemSelection& changed = selected.isEmpty() ? deselected : selected;
    if (changed.isEmpty())
        return;
    // The last index of the changed range picks the mode: a folder row means Öffnen enters that
    // folder, while a protocol row means Öffnen opens the selected protocols.
    const int row = changed.indexes().last().row();
    const bool folderChanged = browseModel_->Entry(row).isFolder;
    openMode_ = folderChanged ? kOpenFolder : kOpenProtocols;

    // The status count includes only protocol rows, while Öffnen is enabled for any selection,
    // folders included.
    int protocols = 0;
    const std::vector<int> rows = SFileView->SelectedRows();
    for (int selectedRow : rows) {
        if (!browseModel_->Entry(selectedRow).isFolder)
            ++protocols;
    }
    SButtonOpen->setEnabled(!rows.empty());
    selectedCount_ = protocols;
    ShowFileCount();
}

QString TFileDialogForm::BrowseFolderPrefix() const {
    QString folder = SEditDirectory->text();
    // Adds exactly one "/" when it is missing, so entry names can be appended directly.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TFileDialogForm::SButtonOpenClick() {
    const std::vector<int> rows = SFileView->SelectedRows();
    // In protocol mode every selected non-folder row is opened under the folder prefix. Selected
    // folders are skipped, and nothing is handed over when no protocol remains.
    if (openMode_ == kOpenProtocols) {
        selectedFiles_.clear();
        for (int row : rows) {
            const BrowseEntry& entry = browseModel_->Entry(row);
            if (!entry.isFolder)
                selectedFiles_ << BrowseFolderPrefix() + QString::fromStdString(entry.name);
        }
        if (!selectedFiles_.isEmpty())
            HandOver(selectedFiles_);
        return;
    }
    // In folder mode only the first selected folder in row order is entered. GoToFolder checks
    // that it exists and can be read.
    for (int row : rows) {
        const BrowseEntry& entry = browseModel_->Entry(row);
        if (entry.isFolder) {
            GoToFolder(BrowseFolderPrefix() + QString::fromStdString(entry.name));
            return;
        }
    }
}

void TFileDialogForm::SFileViewDblClick() {
    // A double click does what Öffnen would do, and nothing while Öffnen is disabled.
    if (SButtonOpen->isEnabled())
        SButtonOpenClick();
}

void TFileDialogForm::SFileViewColumnClick(int column) {
    browseModel_->ColumnClick(column);
}

void TFileDialogForm::SEditDirectoryExit() {
    // Only a modified edit navigates. The flag is cleared first, so a second exit without typing
    // does nothing.
    if (SEditDirectory->isModified()) {
        SEditDirectory->setModified(false);
        GoToFolder(SEditDirectory->text());
    }
}

void TFileDialogForm::SDocumentsDirClick() {
    GoToFolder(documentsFolder_);
}

void TFileDialogForm::SDataDirClick() {
    GoToFolder(QString::fromStdString(Settings().absoluteDataDir));
}

void TFileDialogForm::SButtonReportClick() {
    SFileView->SetReportStyle(true);
}

void TFileDialogForm::SButtonListClick() {
    SFileView->SetReportStyle(false);
}

void TFileDialogForm::SButtonHelpClick() {
    ShowHelpTopic(2302);
}

}  // namespace scopra
