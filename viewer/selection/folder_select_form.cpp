/*
 * A modal folder picker. SelectFolder clears the earlier choice, disables OK and runs exec().
 * Showing the dialog activates the tree, which builds it anew, and hiding it deactivates the tree.
 * Each change of the tree's selection goes through FolderTreeChange. It enables OK only for folder
 * and desktop nodes and keeps their path in chosen_, which SelectFolder hands back after OK.
 * Deactivating reports a null selection only once the tree is already inactive, so the guard in
 * FolderTreeChange keeps chosen_ as it stood when the dialog was closed.
 */
#include "selection/folder_select_form.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

#include "frame/ui_language.h"
#include "selection/folder_tree.h"

namespace scopra {

TFolderSelectForm::TFolderSelectForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFolderSelectForm"));
    setMinimumSize(473, 407);
    setSizeGripEnabled(false);

    CaptionLabel = new QLabel(this);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    CaptionLabel->setWordWrap(true);
    FolderTree = new TFolderTree(this);
    FolderTree->setObjectName(QStringLiteral("FolderTree1"));
    // Only the network node is asked for by name; the other options keep the defaults
    // FolderTreeOptions gives them.
    FolderTree->SetFolderOptions({.network = true});
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar->setSizeGripEnabled(true);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* content = new QVBoxLayout();
    content->setContentsMargins(8, 8, 8, 0);
    content->addWidget(CaptionLabel);
    content->addWidget(FolderTree, 1);
    content->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content, 1);
    layout->addWidget(StatusBar);

    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FolderTree, &TFolderTree::Change, this, &TFolderSelectForm::FolderTreeChange);
    // Focus moves from the tree to OK to Cancel; the caption and the status bar take no part.
    setTabOrder(FolderTree, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancel);
    RetranslateUi();
}

TFolderSelectForm::~TFolderSelectForm() = default;

void TFolderSelectForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Ordner auswählen"));
    ButtonOK->setText(TranslateQ("OK"));
    ButtonCancel->setText(TranslateQ("Abbrechen"));
}

void TFolderSelectForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

bool TFolderSelectForm::SelectFolder(const QString& prompt, QString* folder) {
    chosen_.clear();
    ButtonOK->setEnabled(false);
    CaptionLabel->setText(prompt);
    // Above the window that asks, for the desktop's stacking.
    QWidget* asking = QApplication::activeWindow();
    if (asking != nullptr && asking != this) {
        // winId() makes the dialog a native window, so windowHandle() exists before the transient
        // parent is set.
        winId();
        if (windowHandle() != nullptr) {
            windowHandle()->setTransientParent(asking->windowHandle());
        }
    }
    // OK with no chosen path still returns false, and `folder` is then left as it was.
    bool ok = exec() == QDialog::Accepted && !chosen_.isEmpty();
    if (ok && folder != nullptr) {
        *folder = chosen_;
    }
    return ok;
}

void TFolderSelectForm::showEvent(QShowEvent* event) {
    // The tree is built anew for every showing, so it shows the folders as they are now.
    FolderTree->SetActive(true);
    FolderTree->setFocus();
    // Reports the selection after the rebuild; since nothing is selected yet, this disables OK and
    // clears chosen_ and the status bar.
    FolderTreeChange();
    QDialog::showEvent(event);
}

void TFolderSelectForm::hideEvent(QHideEvent* event) {
    FolderTree->SetActive(false);
    QDialog::hideEvent(event);
}

void TFolderSelectForm::FolderTreeChange() {
    if (!FolderTree->Active()) {
        return;  // the tree is being taken down as the dialog closes: keep the choice
    }
    const FolderNode* node = FolderTree->SelectedNode();
    FolderKind kind = FolderTree->NodeKind(node);
    // The same test PathOf applies, so a selectable node always comes with its path, and any other
    // node gives an empty choice.
    bool selectable = kind == FolderKind::Folder || kind == FolderKind::Desktop;
    ButtonOK->setEnabled(selectable);
    chosen_ = selectable ? FolderTree->PathOf(node) : QString();
    StatusBar->showMessage(chosen_);
}

}  // namespace scopra
