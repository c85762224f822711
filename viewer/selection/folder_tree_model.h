// The folder tree's node records as an item model with one column: a node's text (its name in
// the case of the display mode), its icon and its path as tooltip. The model owns the records
// and keeps their rows; what they hold is decided by TFolderTree, which makes every change
// through the calls below so that the view follows.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "selection/folder_node.h"

namespace scopra {

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    struct Icons {
        QIcon desktop, computer, network, server, recycleBin, folder, link, drive;
    };

    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetIcons(Icons icons);
    TDisplayMode DisplayMode() const { return displayMode_; }
    void SetDisplayMode(TDisplayMode mode);  // every text shown anew
    void TextsChanged();                     // after a change of language
    QString Text(const FolderNode& node) const;

    FolderNode* NodeAt(const QModelIndex& index) const;
    QModelIndex IndexOf(const FolderNode* node) const;
    // The node of an id given out earlier; null once it is gone.
    FolderNode* Find(std::uint64_t id) const;
    // The children of `parent`, or the top nodes for null.
    const std::vector<std::unique_ptr<FolderNode>>& Children(const FolderNode* parent) const;

    // Inserts a node first or last among the children of `parent` (null: a top node).
    FolderNode* Add(FolderNode* parent, std::unique_ptr<FolderNode> node, bool first = false);
    // Appends nodes after the children of `parent` in one step.
    void Append(FolderNode* parent, std::vector<std::unique_ptr<FolderNode>> nodes);
    // Removes the children of `parent` for which `remove` holds, with their branches.
    void RemoveChildren(FolderNode* parent, const std::function<bool(const FolderNode&)>& remove);
    void Remove(FolderNode* node);
    void Clear();
    // Puts the children of `parent` in a new order: `order[i]` is the old row of new row i.
    void Reorder(FolderNode* parent, const std::vector<int>& order);
    // Tells the views that what a node shows has changed.
    void Changed(FolderNode* node);

  private:
    std::vector<std::unique_ptr<FolderNode>>& MutableChildren(FolderNode* parent);
    void Forget(const FolderNode& node);  // drops a branch from the id index
    void EmitChangedBelow(const FolderNode* parent);

    FolderNode root_;  // holds the top nodes; never shown
    std::unordered_map<std::uint64_t, FolderNode*> byId_;
    std::uint64_t nextId_ = 1;
    TDisplayMode displayMode_ = dmAsis;
    Icons icons_;
};

// The order of siblings: the network, recycle bin and computer first, then by text without
// regard to case (equal texts by their characters).
bool FolderTextLess(const QString& a, bool aSpecial, const QString& b, bool bSpecial);

}  // namespace scopra
