// The folders of the machine as an item model with one column, the way a desktop presents
// them:
//
//   Persönlicher Ordner      (Desktop: the home folder; its folders below it)
//   ├─ Computer              (Computer: "/" and the mounted volumes, in mount order)
//   ├─ Netzwerk              (Network, with the network option: servers of mounted
//   │  └─ //server           network file systems (Server), their mounted shares below)
//   ├─ Papierkorb            (RecycleBin, with the recycle bin option: the XDG trash)
//   └─ folders of the home folder, sorted by name without regard to case
//
// The model owns the node records (FolderNode) and decides what they hold. A branch is listed
// when a view first opens it (FetchBranch), off the user-interface thread: each listing reports
// back by a queued signal and has one deadline, so a slow or vanished mount never freezes the
// window, and a listing that fails or takes too long leaves the node unlisted with its expand
// button. Loaded folders are watched; folders created, removed or renamed appear and
// disappear by themselves, and the computer and network nodes follow the mount table. Paths
// are native ("/"), compared case-sensitively.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "selection/folder_node.h"
#include "selection/folder_tree_listing.h"
#include "selection/folder_tree_mounts.h"

class QFileSystemWatcher;
class QTimer;

namespace scopra {

struct TreeAnchors;

// Which special nodes appear below the desktop, and where nodes outside the file system go.
struct FolderTreeOptions {
    bool network = false;       // the network node with its servers and shares
    bool recycleBin = false;    // the recycle bin node
    bool virtualFirst = false;  // nodes outside the file system first among their siblings
    bool operator==(const FolderTreeOptions&) const = default;
};

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    struct Icons {
        QIcon desktop, computer, network, server, recycleBin, folder, link, drive;
    };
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
    void SetEnvironment(Environment environment);  // while inactive
    const Environment& Env() const { return env_; }

    // Active: the tree is built and watched; inactive: no nodes.
    bool Active() const { return active_; }
    void SetActive(bool active);
    FolderTreeOptions FolderOptions() const { return options_; }
    void SetFolderOptions(FolderTreeOptions options);
    NodeTextCase DisplayMode() const { return displayMode_; }
    void SetDisplayMode(NodeTextCase mode);  // every text shown anew
    void Retranslate();                      // after a change of language
    QString Text(const FolderNode& node) const;

    FolderNode* NodeAt(const QModelIndex& index) const;
    QModelIndex IndexOf(const FolderNode* node) const;
    // The node of an id given out earlier; null once it is gone.
    FolderNode* Find(std::uint64_t id) const;

    const FolderNode* DesktopNode() const { return desktop_; }
    const FolderNode* ComputerNode() const { return computer_; }
    const FolderNode* NetworkNode() const { return network_; }
    const FolderNode* RecycleBinNode() const { return recycleBin_; }
    bool IsLoading(const FolderNode* node) const;
    // A branch opened in a view: a folder not listed yet (nor being listed) is listed now, in
    // the background. (Not Qt's fetchMore: every observer of a model that offers it, such as
    // the model tester, fetches all it can, which here is the whole file system.)
    void FetchBranch(const FolderNode* node);

    // Finds the node of a path; with `load` true branches are listed on the way (each waits
    // at most the listing time limit). A path whose last folders do not exist gives the
    // deepest existing one; null for an empty or relative path.
    const FolderNode* FindNode(const QString& path, bool load);
    // Lists the node's children again and merges them (kept nodes keep their branches).
    void RefreshNode(const FolderNode* node);
    // When a node is opened by a double click: a root or network folder may be listed again,
    // and a folder that has vanished is refreshed away.
    void RecheckNode(const FolderNode* node);
    // The session ends: folders are no longer watched.
    void StopWatching();

  signals:
    // A node's children were (re)loaded, or its listing failed (`ok` false).
    void ChildrenLoaded(const scopra::FolderNode* node, bool ok);
    // A worker thread has finished the listing of this ticket (queued to the model's thread).
    void listingFinished(quint64 ticket, QPrivateSignal);

  private:
    struct Listing {
        std::uint64_t node = 0;  // the id of the node being listed
        std::shared_ptr<FolderListingJob> job;
        std::chrono::steady_clock::time_point deadline;
    };
    struct Relay;  // lets listing threads reach the model for as long as it lives

    // Rows: every change of the records goes through these, so that views follow.
    const std::vector<std::unique_ptr<FolderNode>>& Children(const FolderNode* parent) const;
    std::vector<std::unique_ptr<FolderNode>>& MutableChildren(FolderNode* parent);
    FolderNode* Add(FolderNode* parent, std::unique_ptr<FolderNode> node, bool first = false);
    void Append(FolderNode* parent, std::vector<std::unique_ptr<FolderNode>> nodes);
    void RemoveChildren(FolderNode* parent, const std::function<bool(const FolderNode&)>& remove);
    void Remove(FolderNode* node);
    void Clear();
    // Puts the children of `parent` in a new order: `order[i]` is the old row of new row i.
    void Reorder(FolderNode* parent, const std::vector<int>& order);
    void Changed(FolderNode* node);
    void Forget(const FolderNode& node);  // drops a branch from the id index
    void EmitChangedBelow(const FolderNode* parent);

    // What the records hold (folder_tree_loading.cpp).
    static FolderNode* Mutable(const FolderNode* node) { return const_cast<FolderNode*>(node); }
    void Build();
    void TearDown();
    std::unique_ptr<FolderNode> NewNode(FolderKind kind, std::string path, std::string displayName,
                                        bool fileSystem, bool hasChildren,
                                        bool isLink = false) const;
    FolderNode* AddNode(FolderNode* parent, std::unique_ptr<FolderNode> node);
    void ApplyOptions();
    void RetranslateSpecialNodes();
    void SetDisplayName(FolderNode* node, const QString& name);
    void SortChildren(FolderNode* node);
    void SetExpandButton(FolderNode* node, bool shown);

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

    FolderNode root_;  // holds the top nodes; never shown
    std::unordered_map<std::uint64_t, FolderNode*> byId_;
    std::uint64_t nextId_ = 1;
    NodeTextCase displayMode_ = NodeTextCase::AsIs;
    Icons icons_;

    Environment env_;
    bool active_ = false;
    FolderTreeOptions options_;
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

// The order of siblings: the network, recycle bin and computer first, then by text without
// regard to case (equal texts by their characters).
bool FolderTextLess(const QString& a, bool aSpecial, const QString& b, bool bSpecial);

}  // namespace scopra
