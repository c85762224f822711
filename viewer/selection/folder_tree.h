// TFolderTree: the folders of the machine as a tree, the way a desktop presents them.
//
//   Persönlicher Ordner      (fkDesktop: the home folder; its folders below it)
//   ├─ Computer              (fkComputer: "/" and the mounted volumes, in mount order)
//   ├─ Netzwerk              (fkNetwork, with foNetworkNeighborhood: servers of mounted
//   │  └─ //server           network file systems (fkServer), their mounted shares below)
//   ├─ Papierkorb            (fkRecycleBin, with foRecycleBin: the XDG trash)
//   └─ folders of the home folder, sorted by name without regard to case
//
// The nodes are plain records (FolderNode) in an item model shown by this view. Branches are
// listed when first opened, off the user-interface thread: each listing reports back by a
// queued signal and has one deadline, so a slow or vanished mount never freezes the window,
// and a listing that fails or takes too long leaves the node closed with its expand button.
// Loaded folders are watched; folders created, removed or renamed appear and disappear by
// themselves, and the computer and network nodes follow the mount table. Paths are native
// ("/"), compared case-sensitively.
#pragma once

#include <QSet>
#include <QTreeView>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "selection/folder_node.h"
#include "selection/folder_tree_listing.h"
#include "selection/folder_tree_mounts.h"

class QFileSystemWatcher;
class QTimer;

namespace scopra {

class FolderTreeModel;
struct TreeAnchors;

enum TFolderOption : unsigned {
    foNetworkNeighborhood = 1u << 0,
    foRecycleBin = 1u << 1,
    foVirtualFirst = 1u << 2,
};
using SFolderOption = unsigned;  // a set of TFolderOption

class TFolderTree : public QTreeView {
    Q_OBJECT
  public:
    // What stands for the shell's special folders; tests replace it.
    struct Environment {
        QString desktopPath;                      // the home folder
        QString trashPath;                        // the XDG trash
        std::function<std::string()> mountTable;  // text of /proc/self/mounts
        FolderLister lister = ListSubfolders;
        std::chrono::milliseconds listingTimeout{4000};
        std::chrono::milliseconds mountPollInterval{2000};
    };
    static Environment SystemEnvironment();

    explicit TFolderTree(QWidget* parent = nullptr);
    ~TFolderTree() override;

    void SetEnvironment(Environment environment);  // while inactive

    bool Active() const { return active_; }
    void SetActive(bool active);
    SFolderOption FolderOptions() const { return options_; }
    void SetFolderOptions(SFolderOption options);
    TDisplayMode DisplayMode() const;
    void SetDisplayMode(TDisplayMode mode);

    // Nodes are valid until the branch holding them is listed anew or the tree is taken down.
    const FolderNode* SelectedNode() const;
    QString SelectedPath() const;
    TFolderKind NodeKind(const FolderNode* node) const;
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

    const FolderNode* DesktopNode() const { return desktop_; }
    const FolderNode* ComputerNode() const { return computer_; }
    const FolderNode* NetworkNode() const { return network_; }
    const FolderNode* RecycleBinNode() const { return recycleBin_; }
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
    // A worker thread has finished the listing of this ticket (queued to the tree's thread).
    void listingFinished(quint64 ticket, QPrivateSignal);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    struct Listing {
        std::uint64_t node = 0;  // the id of the node being listed
        std::shared_ptr<FolderListingJob> job;
        std::chrono::steady_clock::time_point deadline;
    };
    struct Relay;  // lets listing threads reach the tree for as long as it lives

    FolderNode* Mutable(const FolderNode* node) const { return const_cast<FolderNode*>(node); }
    void Build();
    void TearDown();
    std::unique_ptr<FolderNode> NewNode(TFolderKind kind, std::string path, std::string displayName,
                                        bool fileSystem, bool hasChildren,
                                        bool isLink = false) const;
    FolderNode* AddNode(FolderNode* parent, std::unique_ptr<FolderNode> node);
    void ApplyOptions();
    void RetranslateSpecialNodes();
    void SetDisplayName(FolderNode* node, const QString& name);
    void SortChildren(FolderNode* node);
    void SetExpandButton(FolderNode* node, bool shown);

    void OnExpanded(const QModelIndex& index);
    void OnDoubleClicked(const QModelIndex& index);
    void StartListing(FolderNode* node);
    bool ListNow(FolderNode* node);  // waits for the listing until its deadline
    void CompleteListing(quint64 ticket);
    void MergeChildren(FolderNode* node, const std::vector<SubfolderEntry>& entries);
    void FinishListing(FolderNode* node, bool ok);
    void SetPlaceholder(FolderNode* node, bool loading);
    const Listing* ListingFor(const FolderNode* node, quint64* ticket = nullptr) const;

    void RefreshMounts(bool force);
    void FillComputer();
    void FillNetwork();
    void Watch(const FolderNode* node);
    void OnDirectoryChanged(const QString& path);
    void RefreshChanged();
    TreeAnchors Anchors() const;

    FolderTreeModel* model_ = nullptr;
    Environment env_;
    bool active_ = false;
    SFolderOption options_ = 0;
    FolderNode* desktop_ = nullptr;
    FolderNode* computer_ = nullptr;
    FolderNode* network_ = nullptr;
    FolderNode* recycleBin_ = nullptr;
    MountTable mounts_;
    std::string mountText_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* mountTimer_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QSet<QString> changedPaths_;
    std::map<quint64, Listing> listings_;
    quint64 nextTicket_ = 1;
    std::shared_ptr<Relay> relay_;
};

}  // namespace scopra
