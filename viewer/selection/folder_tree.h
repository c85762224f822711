// TFolderTree: the folders of the machine as a tree, the way a desktop presents them.
//
//   Persönlicher Ordner      (fkDesktop: the home folder; its folders below it)
//   ├─ Computer              (fkComputer: "/" and the mounted volumes, in mount order)
//   ├─ Netzwerk              (fkNetwork, with foNetworkNeighborhood: servers of mounted
//   │  └─ //server           network file systems (fkServer), their mounted shares below)
//   ├─ Papierkorb            (fkRecycleBin, with foRecycleBin: the XDG trash)
//   └─ folders of the home folder, sorted by name without regard to case
//
// Branches are listed when first opened, off the user-interface thread and with a time
// limit: a slow or vanished mount never freezes the window, and a listing that fails or takes
// too long leaves the node closed with its expand button. Loaded folders are watched; folders
// created, removed or renamed appear and disappear by themselves, and the computer and
// network nodes follow the mount table. Paths are native ("/"), compared case-sensitively.
#pragma once

#include <QHash>
#include <QSet>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "selection/folder_tree_listing.h"
#include "selection/folder_tree_mounts.h"

class QFileSystemWatcher;
class QTimer;

namespace scopra {

enum TFolderOption : unsigned {
    foNetworkNeighborhood = 1u << 0,
    foRecycleBin = 1u << 1,
    foVirtualFirst = 1u << 2,
};
using SFolderOption = unsigned;  // a set of TFolderOption

enum TDisplayMode { dmAsis, dmUppercase, dmLowercase };

enum TFolderKind : unsigned char {
    fkFolder = 0,
    fkNetwork = 1,
    fkRecycleBin = 2,
    fkComputer = 3,
    fkDesktop = 4,
    fkServer = 5,
    fkNone = 6,
};

class TFolderTree : public QTreeWidget {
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
    TDisplayMode DisplayMode() const { return displayMode_; }
    void SetDisplayMode(TDisplayMode mode);

    // Asked when the session ends; true (or no handler) stops watching.
    std::function<bool()> OnEndSessionQuery;

    QTreeWidgetItem* SelectedNode() const;
    QString SelectedPath() const;
    TFolderKind NodeKind(const QTreeWidgetItem* node) const;
    // Empty for no node and for the network, recycle bin, computer and server nodes.
    QString PathOf(const QTreeWidgetItem* node) const;
    QString NodePath(const QTreeWidgetItem* node) const;  // the stored path, as it stands
    QString DisplayName(const QTreeWidgetItem* node) const;

    // Selects the node of an absolute path, loading branches on the way (each waits at most
    // the listing time limit). A path whose last folders do not exist selects the deepest
    // existing one. Returns the selected node, or null (nothing selected) for an empty or
    // relative path, or when the folder itself has vanished.
    QTreeWidgetItem* SelectPath(const QString& path);
    // Finds the node of a path; with `load` false only among branches already loaded.
    QTreeWidgetItem* FindNode(const QString& path, bool load);

    QTreeWidgetItem* DesktopNode() const { return desktop_; }
    QTreeWidgetItem* ComputerNode() const { return computer_; }
    QTreeWidgetItem* NetworkNode() const { return network_; }
    QTreeWidgetItem* RecycleBinNode() const { return recycleBin_; }

    bool IsLoaded(const QTreeWidgetItem* node) const;
    bool IsLoading(const QTreeWidgetItem* node) const;

    // Lists the node's children again and merges them (kept nodes keep their branches).
    void RefreshNode(QTreeWidgetItem* node);

  signals:
    // The selection changed (OnChange).
    void Change(QTreeWidgetItem* node);
    // A node's children were (re)loaded, or its listing failed (`ok` false).
    void ChildrenLoaded(QTreeWidgetItem* node, bool ok);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    struct Pending;

    void Build();
    void TearDown();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, TFolderKind kind, const QString& path,
                             const QString& displayName, bool fileSystem, bool hasChildren,
                             bool isLink = false);
    void ApplyText(QTreeWidgetItem* node) const;
    void ApplyOptions();
    void RetranslateSpecialNodes();

    void OnExpanded(QTreeWidgetItem* node);
    void OnDoubleClicked(QTreeWidgetItem* node);
    void StartListing(QTreeWidgetItem* node);
    bool ListNow(QTreeWidgetItem* node);  // synchronous with the time limit
    void PollPending();
    void MergeChildren(QTreeWidgetItem* node, const std::vector<SubfolderEntry>& entries);
    void FinishListing(QTreeWidgetItem* node, bool ok);
    void SortChildren(QTreeWidgetItem* node);
    void SetPlaceholder(QTreeWidgetItem* node, bool loading);
    void ResetLoading(QTreeWidgetItem* node);
    Pending* PendingFor(const QTreeWidgetItem* node) const;

    void RefreshMounts(bool force);
    void FillComputer();
    void FillNetwork();
    void Watch(QTreeWidgetItem* node);
    void OnDirectoryChanged(const QString& path);
    void RefreshChanged();

    Environment env_;
    bool active_ = false;
    SFolderOption options_ = 0;
    TDisplayMode displayMode_ = dmAsis;
    QTreeWidgetItem* desktop_ = nullptr;
    QTreeWidgetItem* computer_ = nullptr;
    QTreeWidgetItem* network_ = nullptr;
    QTreeWidgetItem* recycleBin_ = nullptr;
    MountTable mounts_;
    std::string mountText_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    QTimer* mountTimer_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QSet<QString> changedPaths_;
    std::vector<std::unique_ptr<Pending>> pending_;
};

}  // namespace scopra
