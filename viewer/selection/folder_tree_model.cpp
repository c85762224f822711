/*
 * Serves Qt's item-model queries from FolderNode records and carries out every structural change
 * to them. Each node keeps its own row and parent pointer, so parent() and IndexOf() need no
 * search. Renumber keeps each row equal to the node's position after every insert, removal or
 * reorder. Each change is bracketed by Qt's begin/end or layout signals. byId_ maps ids handed out
 * by Add and Append to live nodes and drops every id of a removed branch. Text, icons and fonts
 * come from node fields plus the model's display mode and icon set, and changing either re-signals
 * every row.
 */
#include "selection/folder_tree_model.h"

#include <QFont>
#include <algorithm>

#include "frame/ui_language.h"

namespace scopra {
namespace {

// Sets each node's row to its position from `from` on; rows before an insert or erase point do not
// move, so they are skipped. E.g. inserting at row 2 of five children turns old rows 2..4 into
// 3..5.
void Renumber(std::vector<std::unique_ptr<FolderNode>>& children, std::size_t from = 0) {
    for (std::size_t i = from; i < children.size(); ++i) {
        children[i]->row = static_cast<int>(i);
    }
}

// Node paths and names are held in the local 8-bit encoding and converted here for display and
// tooltips.
QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace

// A special node sorts before an ordinary one. Otherwise texts compare without regard to case, and
// a case-sensitive comparison breaks ties so equal texts still get a fixed order: "ABC" before
// "abc", since 'A' < 'a'.
bool FolderTextLess(const QString& a, bool aSpecial, const QString& b, bool bSpecial) {
    if (aSpecial != bSpecial) {
        return aSpecial;
    }
    int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

FolderNode* FolderTreeModel::NodeAt(const QModelIndex& index) const {
    // The internal pointer is the FolderNode given to createIndex by index() or IndexOf(); the
    // invalid index stands for the hidden root and yields null.
    return index.isValid() ? static_cast<FolderNode*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::IndexOf(const FolderNode* node) const {
    // Relies on node->row being current. Top nodes have a null parent, so their parent is the
    // invalid root index.
    return node == nullptr ? QModelIndex()
                           : createIndex(node->row, 0, const_cast<FolderNode*>(node));
}

FolderNode* FolderTreeModel::Find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

const std::vector<std::unique_ptr<FolderNode>>& FolderTreeModel::Children(
    const FolderNode* parent) const {
    // A null parent means root_, whose children are the top rows.
    return parent == nullptr ? root_.children : parent->children;
}

std::vector<std::unique_ptr<FolderNode>>& FolderTreeModel::MutableChildren(FolderNode* parent) {
    return parent == nullptr ? root_.children : parent->children;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& children = Children(NodeAt(parent));
    // Only column 0 exists; an out-of-range row gives an invalid index instead of touching the
    // vector.
    if (row < 0 || column != 0 || row >= static_cast<int>(children.size())) {
        return {};
    }
    return createIndex(row, column, children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    const FolderNode* node = NodeAt(child);
    return node == nullptr ? QModelIndex() : IndexOf(node->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    // Following Qt's convention, only column-0 items have children.
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(Children(NodeAt(parent)).size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
    const FolderNode* node = NodeAt(parent);
    if (node == nullptr) {
        return !root_.children.empty();
    }
    // An unlisted folder reports children through its expand button, so the view draws an arrow
    // before any listing has run.
    return !node->children.empty() || node->expandButton;
}

QString FolderTreeModel::Text(const FolderNode& node) const {
    if (node.placeholder) {
        // A placeholder row stands for a listing in progress; its text is translated rather than
        // taken from the node.
        return TranslateQ("Wird gelesen ...");
    }
    QString name = FromLocal(node.displayName);
    switch (displayMode_) {
        case NodeTextCase::Upper:
            return name.toUpper();
        case NodeTextCase::Lower:
            return name.toLower();
        case NodeTextCase::AsIs:
            break;
    }
    return name;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    const FolderNode* node = NodeAt(index);
    if (node == nullptr) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return Text(*node);
        case Qt::ToolTipRole:
            return node->placeholder ? QVariant() : QVariant(FromLocal(node->path));
        case Qt::FontRole:
            if (node->placeholder) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return {};
        case Qt::DecorationRole:
            // Placeholders are treated as None, so they get no icon.
            switch (node->placeholder ? FolderKind::None : node->kind) {
                case FolderKind::Desktop:
                    return icons_.desktop;
                case FolderKind::Computer:
                    return icons_.computer;
                case FolderKind::Network:
                    return icons_.network;
                case FolderKind::Server:
                    return icons_.server;
                case FolderKind::RecycleBin:
                    return icons_.recycleBin;
                case FolderKind::Folder:
                    // A folder directly under the computer node gets the drive icon.
                    if (node->parent != nullptr && node->parent->kind == FolderKind::Computer) {
                        return icons_.drive;  // a volume of the computer
                    }
                    return node->isLink ? icons_.link : icons_.folder;
                case FolderKind::None:
                    break;
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
    const FolderNode* node = NodeAt(index);
    // Placeholder rows can be neither selected nor enabled.
    if (node == nullptr || node->placeholder) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void FolderTreeModel::SetIcons(Icons icons) {
    icons_ = std::move(icons);
    // The icons and the display mode affect every row, so the whole tree is signalled as changed.
    EmitChangedBelow(nullptr);
}

void FolderTreeModel::SetDisplayMode(NodeTextCase mode) {
    displayMode_ = mode;
    EmitChangedBelow(nullptr);
}

void FolderTreeModel::EmitChangedBelow(const FolderNode* parent) {
    const auto& children = Children(parent);
    if (children.empty()) {
        return;
    }
    // Sends one signal per sibling run, from first to last child, then recurses into every child;
    // the cost grows with the number of loaded nodes.
    emit dataChanged(IndexOf(children.front().get()), IndexOf(children.back().get()));
    for (const auto& child : children) {
        EmitChangedBelow(child.get());
    }
}

void FolderTreeModel::Changed(FolderNode* node) {
    QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

FolderNode* FolderTreeModel::Add(FolderNode* parent, std::unique_ptr<FolderNode> node, bool first) {
    auto& children = MutableChildren(parent);
    // With `first` true the node goes to row 0 and shifts the others down; otherwise it is
    // appended.
    int row = first ? 0 : static_cast<int>(children.size());
    node->parent = parent;
    // Ids only grow and are not reused, so Find on the id of a removed node gives null rather than
    // a later node.
    node->id = nextId_++;
    FolderNode* added = node.get();
    beginInsertRows(IndexOf(parent), row, row);
    children.insert(children.begin() + row, std::move(node));
    // Renumber runs before endInsertRows, so views that read rows in response already see current
    // values.
    Renumber(children, static_cast<std::size_t>(row));
    byId_.emplace(added->id, added);
    endInsertRows();
    return added;
}

void FolderTreeModel::Append(FolderNode* parent, std::vector<std::unique_ptr<FolderNode>> nodes) {
    if (nodes.empty()) {
        return;
    }
    auto& children = MutableChildren(parent);
    const int first = static_cast<int>(children.size());
    // One insert signal covers the whole batch. E.g. three nodes after four children give rows
    // 4..6.
    beginInsertRows(IndexOf(parent), first, first + static_cast<int>(nodes.size()) - 1);
    for (auto& node : nodes) {
        node->parent = parent;
        node->id = nextId_++;
        byId_.emplace(node->id, node.get());
        children.push_back(std::move(node));
    }
    Renumber(children, static_cast<std::size_t>(first));
    endInsertRows();
}

// The id of every descendant is dropped too, because the branch is destroyed with its node and
// byId_ must keep no pointer into it.
void FolderTreeModel::Forget(const FolderNode& node) {
    byId_.erase(node.id);
    for (const auto& child : node.children) {
        Forget(*child);
    }
}

void FolderTreeModel::RemoveChildren(FolderNode* parent,
                                     const std::function<bool(const FolderNode&)>& remove) {
    auto& children = MutableChildren(parent);
    // From the end, one run of neighbours at a time: few signals for many rows.
    int last = static_cast<int>(children.size()) - 1;
    // Walking from the end means an erase never shifts rows still to be checked. E.g. for A B C D
    // E with B, C and E matching, E goes first as rows 4..4, then B C as rows 1..2: two signals.
    while (last >= 0) {
        if (!remove(*children[static_cast<std::size_t>(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && remove(*children[static_cast<std::size_t>(first - 1)])) {
            --first;
        }
        beginRemoveRows(IndexOf(parent), first, last);
        for (int row = first; row <= last; ++row) {
            // Ids are forgotten before the erase, while the nodes still exist.
            Forget(*children[static_cast<std::size_t>(row)]);
        }
        children.erase(children.begin() + first, children.begin() + last + 1);
        Renumber(children, static_cast<std::size_t>(first));
        endRemoveRows();
        last = first - 1;
    }
}

void FolderTreeModel::Remove(FolderNode* node) {
    if (node == nullptr) {
        return;
    }
    // Matches only this node among its parent's children.
    RemoveChildren(node->parent, [node](const FolderNode& child) { return &child == node; });
}

void FolderTreeModel::Clear() {
    // A reset frees every node at once, so the id index is emptied with it.
    beginResetModel();
    root_.children.clear();
    byId_.clear();
    endResetModel();
}

void FolderTreeModel::Reorder(FolderNode* parent, const std::vector<int>& order) {
    auto& children = MutableChildren(parent);
    bool unchanged = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // An identity order, or one whose size differs from the child count, returns without any
        // signal.
        unchanged = unchanged && order[i] == static_cast<int>(i);
    }
    if (unchanged || order.size() != children.size()) {
        return;
    }
    const QModelIndex parentIndex = IndexOf(parent);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)},
                                QAbstractItemModel::VerticalSortHint);
    std::vector<std::unique_ptr<FolderNode>> reordered;
    reordered.reserve(children.size());
    for (int old : order) {
        // `order` must name each old row exactly once.
        reordered.push_back(std::move(children[static_cast<std::size_t>(old)]));
    }
    children = std::move(reordered);
    Renumber(children);
    // Every persistent index (the view's open branches, the selection) follows its node.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex& index : before) {
        const FolderNode* node = NodeAt(index);
        // Only indexes whose node moved are rewritten, keeping the same internal pointer; indexes
        // under other parents already match their nodes' rows.
        if (node != nullptr && node->row != index.row()) {
            from.append(index);
            to.append(createIndex(node->row, index.column(), index.internalPointer()));
        }
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({QPersistentModelIndex(parentIndex)}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace scopra
