/*
 * A QTreeView over a FolderTreeModel that it creates as a child object. Most node queries pass
 * through to the model or to the free functions of folder_node. The view keeps what belongs to
 * showing: the selection, which branches are open, and turning model indexes into nodes. Expanding
 * a row asks the model to list that branch. A double-click asks it to recheck the node on disk,
 * and a failed first listing closes the row again. Each selection change goes out as Change with
 * the selected node, or null.
 */
#include "selection/folder_tree.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSessionManager>
#include <QStyle>

#include "frame/deferred_icon.h"
#include "selection/folder_tree_listing.h"

namespace scopra {
namespace {

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace

TFolderTree::TFolderTree(QWidget* parent) : QTreeView(parent) {
    model_ = new FolderTreeModel(this);
    // Read when the tree is first drawn: both trees of the program are created at start-up.
    const QIcon network = DeferredStandardIcon(QStyle::SP_DriveNetIcon);
    model_->SetIcons({DeferredStandardIcon(QStyle::SP_DirHomeIcon),
                      DeferredStandardIcon(QStyle::SP_ComputerIcon), network, network,
                      DeferredStandardIcon(QStyle::SP_TrashIcon),
                      DeferredStandardIcon(QStyle::SP_DirIcon),
                      DeferredStandardIcon(QStyle::SP_DirLinkIcon),
                      DeferredStandardIcon(QStyle::SP_DriveHDIcon)});
    setModel(model_);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // The single column takes the width of its widest text, and a horizontal scroll bar shows
    // instead of cutting long names.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(this, &QTreeView::expanded, model_,
            [this](const QModelIndex& index) { model_->FetchBranch(model_->NodeAt(index)); });
    connect(this, &QTreeView::doubleClicked, this, &TFolderTree::OnDoubleClicked);
    connect(model_, &FolderTreeModel::ChildrenLoaded, this, &TFolderTree::OnChildrenLoaded);
    // The selection, not the keyboard's current item: focusing the tree selects nothing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit Change(SelectedNode()); });
    if (qGuiApp != nullptr) {
        // The session ends: the tree stops watching folders.
        connect(qGuiApp, &QGuiApplication::commitDataRequest, model_,
                [this](QSessionManager&) { model_->StopWatching(); });
    }
}

TFolderTree::~TFolderTree() {
    // Takes the tree down while the view and its selection model still exist, along the same path
    // a hide takes.
    SetActive(false);
}

void TFolderTree::SetEnvironment(Environment environment) {
    model_->SetEnvironment(std::move(environment));
}

bool TFolderTree::Active() const {
    return model_->Active();
}

void TFolderTree::SetActive(bool active) {
    // Repeating the current state does nothing and reports no change.
    if (active == model_->Active()) {
        return;
    }
    // The model's reset drops the selection silently; the change is reported as a click's
    // would be, once the tree is inactive.
    const bool hadSelection = selectionModel()->hasSelection();
    model_->SetActive(active);
    if (hadSelection) {
        emit Change(nullptr);
    }
    if (active) {
        // Expanding emits expanded, but no second listing starts: the desktop's listing is already
        // under way from the build, and the computer is not a listed kind.
        expand(model_->IndexOf(model_->DesktopNode()));
        expand(model_->IndexOf(model_->ComputerNode()));
    }
}

FolderTreeOptions TFolderTree::FolderOptions() const {
    return model_->FolderOptions();
}

void TFolderTree::SetFolderOptions(FolderTreeOptions options) {
    model_->SetFolderOptions(options);
}

NodeTextCase TFolderTree::DisplayMode() const {
    return model_->DisplayMode();
}

void TFolderTree::SetDisplayMode(NodeTextCase mode) {
    model_->SetDisplayMode(mode);
}

void TFolderTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        model_->Retranslate();
    }
    QTreeView::changeEvent(event);
}

void TFolderTree::OnChildrenLoaded(const FolderNode* node, bool ok) {
    // The model has already put the expand button back; the view also closes the row the user
    // opened.
    if (!ok && !node->loaded) {
        // A node opened for the first time whose folder could not be listed stays closed.
        collapse(model_->IndexOf(node));
    }
    emit ChildrenLoaded(node, ok);
}

void TFolderTree::OnDoubleClicked(const QModelIndex& index) {
    // RecheckNode acts only on folder nodes and asks the model to test on disk whether the folder
    // still exists.
    model_->RecheckNode(model_->NodeAt(index));
}

// ---- Nodes ------------------------------------------------------------------------------

QString TFolderTree::NodePath(const FolderNode* node) const {
    return node == nullptr ? QString() : FromLocal(node->path);
}

QString TFolderTree::DisplayName(const FolderNode* node) const {
    return node == nullptr ? QString() : FromLocal(node->displayName);
}

QString TFolderTree::NodeText(const FolderNode* node) const {
    return node == nullptr ? QString() : model_->Text(*node);
}

FolderKind TFolderTree::NodeKind(const FolderNode* node) const {
    return KindOf(node);
}

QString TFolderTree::PathOf(const FolderNode* node) const {
    return FromLocal(PathOfNode(node));
}

const FolderNode* TFolderTree::SelectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Selection is single and the header shows one column, so the first selected index is the only
    // one.
    return selected.isEmpty() ? nullptr : model_->NodeAt(selected.front());
}

QString TFolderTree::SelectedPath() const {
    return PathOf(SelectedNode());
}

const FolderNode* TFolderTree::DesktopNode() const {
    return model_->DesktopNode();
}

const FolderNode* TFolderTree::ComputerNode() const {
    return model_->ComputerNode();
}

const FolderNode* TFolderTree::NetworkNode() const {
    return model_->NetworkNode();
}

const FolderNode* TFolderTree::RecycleBinNode() const {
    return model_->RecycleBinNode();
}

int TFolderTree::TopNodeCount() const {
    return model_->rowCount();
}

bool TFolderTree::IsLoaded(const FolderNode* node) const {
    return node != nullptr && node->loaded;
}

bool TFolderTree::IsLoading(const FolderNode* node) const {
    return model_->IsLoading(node);
}

bool TFolderTree::IsExpanded(const FolderNode* node) const {
    return node != nullptr && isExpanded(model_->IndexOf(node));
}

void TFolderTree::SetExpanded(const FolderNode* node, bool expanded) {
    if (node != nullptr) {
        setExpanded(model_->IndexOf(node), expanded);
    }
}

bool TFolderTree::HasExpandButton(const FolderNode* node) const {
    return node != nullptr && model_->hasChildren(model_->IndexOf(node));
}

void TFolderTree::SetCurrentNode(const FolderNode* node) {
    setCurrentIndex(model_->IndexOf(node));
}

void TFolderTree::RefreshNode(const FolderNode* node) {
    model_->RefreshNode(node);
}

const FolderNode* TFolderTree::FindNode(const QString& path, bool load) {
    return model_->FindNode(path, load);
}

const FolderNode* TFolderTree::SelectPath(const QString& path) {
    // Loading on the way may block once for each unloaded branch along the route, each time up to
    // the listing time limit.
    const FolderNode* node = model_->FindNode(path, true);
    // The node is made current before the checks below, so a folder found to have vanished is
    // first selected and then cleared, each step emitting Change.
    SetCurrentNode(node);
    if (node == nullptr) {
        clearSelection();
        return nullptr;
    }
    // Every ancestor is opened so the node can be seen; FindNode has already loaded them.
    for (const FolderNode* up = node->parent; up != nullptr; up = up->parent) {
        expand(model_->IndexOf(up));
    }
    scrollTo(model_->IndexOf(node), QAbstractItemView::PositionAtCenter);
    // Only folder nodes whose path is longer than one character are checked, which leaves out "/"
    // and an empty path.
    if (NodeKind(node) == FolderKind::Folder && node->path.size() > 1) {
        std::optional<bool> exists = FolderExistsWithin(node->path, model_->Env().listingTimeout);
        // The check runs on a worker thread; when no answer comes in time, the node stays
        // selected.
        if (exists.has_value() && !*exists) {
            // The folder vanished since it was listed: refresh its parent, select nothing.
            if (node->parent != nullptr) {
                model_->RefreshNode(node->parent);
            }
            SetCurrentNode(nullptr);
            clearSelection();
            return nullptr;
        }
    }
    return node;
}

}  // namespace scopra
