// TFolderTree: the folders of the machine as a tree, the way a desktop presents them. The
// view over a FolderTreeModel, which owns the nodes and lists a branch when it is first
// opened; the view adds what belongs to showing them: the selection (and its change), which
// branches are open, and selecting the node of a path.
#pragma once

#include <QTreeView>

#include "selection/folder_node.h"
#include "selection/folder_tree_model.h"

namespace scopra {

class TFolderTree : public QTreeView {
    Q_OBJECT
  public:
    using Environment = FolderTreeModel::Environment;
    static Environment SystemEnvironment() { return FolderTreeModel::SystemEnvironment(); }

    explicit TFolderTree(QWidget* parent = nullptr);
    ~TFolderTree() override;

    FolderTreeModel* Model() const { return model_; }
    void SetEnvironment(Environment environment);  // while inactive

    bool Active() const;
    void SetActive(bool active);
    FolderTreeOptions FolderOptions() const;
    void SetFolderOptions(FolderTreeOptions options);
    NodeTextCase DisplayMode() const;
    void SetDisplayMode(NodeTextCase mode);

    // Nodes are valid until the branch holding them is listed anew or the tree is taken down.
    const FolderNode* SelectedNode() const;
    QString SelectedPath() const;
    FolderKind NodeKind(const FolderNode* node) const;
    // Empty for no node and for the network, recycle bin, computer and server nodes.
    QString PathOf(const FolderNode* node) const;
    QString NodePath(const FolderNode* node) const;  // the stored path, as it stands
    QString DisplayName(const FolderNode* node) const;
    QString NodeText(const FolderNode* node) const;  // as shown, in the display mode's case

    // Selects the node of an absolute path, loading branches on the way (each waits at most
    // the listing time limit). A path whose last folders do not exist selects the deepest
    // existing one. Returns the selected node, or null (nothing selected) for an empty or
    // relative path, or when the folder itself has vanished.
    const FolderNode* SelectPath(const QString& path);
    // Finds the node of a path; with `load` false only among branches already loaded.
    const FolderNode* FindNode(const QString& path, bool load);

    const FolderNode* DesktopNode() const;
    const FolderNode* ComputerNode() const;
    const FolderNode* NetworkNode() const;
    const FolderNode* RecycleBinNode() const;
    int TopNodeCount() const;

    bool IsLoaded(const FolderNode* node) const;
    bool IsLoading(const FolderNode* node) const;
    bool IsExpanded(const FolderNode* node) const;
    void SetExpanded(const FolderNode* node, bool expanded);  // as a click on its button does
    bool HasExpandButton(const FolderNode* node) const;
    void SetCurrentNode(const FolderNode* node);  // selects it as a click does (null: none)

    // Lists the node's children again and merges them (kept nodes keep their branches).
    void RefreshNode(const FolderNode* node);

  signals:
    // The selection changed (OnChange).
    void Change(const scopra::FolderNode* node);
    // A node's children were (re)loaded, or its listing failed (`ok` false).
    void ChildrenLoaded(const scopra::FolderNode* node, bool ok);

  protected:
    void changeEvent(QEvent* event) override;

  private slots:
    void OnChildrenLoaded(const scopra::FolderNode* node, bool ok);
    void OnDoubleClicked(const QModelIndex& index);

  private:
    FolderTreeModel* model_ = nullptr;
};

}  // namespace scopra
