// What the folder tree's records hold: building the special nodes, listing folders in the
// background, following the mount table and changes on disk, and finding the node of a path.
#include <QDir>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <numeric>
#include <unordered_set>

#include "frame/ui_language.h"
#include "selection/folder_tree_model.h"
#include "selection/folder_tree_paths.h"

namespace scopra {
namespace {

// Changes on disk are gathered for this long before each changed folder is listed once again.
constexpr std::chrono::milliseconds kRefreshDelay{150};

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}
std::string ToLocal(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

}  // namespace

// The model as the listing threads see it: null once the model is going. A thread holds the
// lock while it reports, so the model cannot go in the middle of a report.
struct FolderTreeModel::Relay {
    // Shared through shared_ptr by the model and every listing callback, so it outlives the model
    // when a thread reports late.
    std::mutex mutex;
    // A listing thread emits through this pointer only while holding the mutex and only when it is
    // not null.
    FolderTreeModel* model = nullptr;
};

FolderTreeModel::Environment FolderTreeModel::SystemEnvironment() {
    Environment env;
    env.desktopPath = QDir::homePath();
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // No writable data location gives no trash path.
    env.trashPath = dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Trash/files");
    env.mountTable = ReadSystemMountTable;
    return env;
}

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), env_(SystemEnvironment()), relay_(std::make_shared<Relay>()) {
    relay_->model = this;
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshDelay);
    connect(refreshTimer_, &QTimer::timeout, this, &FolderTreeModel::RefreshChanged);
    mountTimer_ = new QTimer(this);
    connect(mountTimer_, &QTimer::timeout, this, [this] { RefreshMounts(false); });
    // Queued because listingFinished is emitted on a listing thread, while CompleteListing must
    // run on the model's thread.
    connect(this, &FolderTreeModel::listingFinished, this, &FolderTreeModel::CompleteListing,
            Qt::QueuedConnection);
}

FolderTreeModel::~FolderTreeModel() {
    {
        // Cleared under the lock before the teardown, so a thread in the middle of a report
        // finishes first, and every later report finds null.
        std::lock_guard lock(relay_->mutex);
        relay_->model = nullptr;
    }
    SetActive(false);
}

void FolderTreeModel::StopWatching() {
    // Watch does nothing while the watcher is null; the next Build makes a new one.
    delete watcher_;
    watcher_ = nullptr;
}

void FolderTreeModel::SetEnvironment(Environment environment) {
    // While active, the call is ignored, since the nodes were built from the environment in use.
    if (!active_) {
        env_ = std::move(environment);
    }
}

void FolderTreeModel::SetActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        Build();
    } else {
        TearDown();
    }
}

void FolderTreeModel::SetFolderOptions(FolderTreeOptions options) {
    options_ = options;
    if (active_) {
        ApplyOptions();
    }
}

void FolderTreeModel::Build() {
    // Old nodes and listings go first, so nothing from an earlier build survives; late results
    // find no ticket.
    Clear();
    listings_.clear();
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
            &FolderTreeModel::OnDirectoryChanged);

    // The desktop is the single top node, and the computer is its first child; the nodes
    // ApplyOptions adds go below the desktop too.
    desktop_ =
        AddNode(nullptr, NewNode(FolderKind::Desktop, ToLocal(env_.desktopPath), {}, true, true));
    computer_ = AddNode(desktop_, NewNode(FolderKind::Computer, {}, {}, false, true));
    RetranslateSpecialNodes();
    // Forced, because TearDown emptied mountText_ and mounts_, and the computer must be filled
    // even when the table text is unchanged.
    RefreshMounts(true);
    StartListing(desktop_);
    ApplyOptions();
    // Each poll rereads the mount table and rebuilds the volumes and servers only when it changed.
    mountTimer_->start(env_.mountPollInterval);
}

void FolderTreeModel::TearDown() {
    mountTimer_->stop();
    refreshTimer_->stop();
    changedPaths_.clear();
    listings_.clear();  // their threads report to no one; their deadlines find nothing
    delete watcher_;
    watcher_ = nullptr;
    Clear();
    // Clear freed these nodes; the reset pointers make ApplyOptions, the fills and the lookups see
    // no tree.
    desktop_ = computer_ = network_ = recycleBin_ = nullptr;
    mountText_.clear();
    mounts_ = {};
}

std::unique_ptr<FolderNode> FolderTreeModel::NewNode(FolderKind kind, std::string path,
                                                     std::string displayName, bool fileSystem,
                                                     bool hasChildren, bool isLink) const {
    auto node = std::make_unique<FolderNode>();
    node->kind = kind;
    node->path = std::move(path);
    node->displayName = std::move(displayName);
    node->fileSystem = fileSystem;
    node->isLink = isLink;
    // hasChildren only sets the expand button; loaded stays false until a listing or a fill.
    node->expandButton = hasChildren;
    return node;
}

FolderNode* FolderTreeModel::AddNode(FolderNode* parent, std::unique_ptr<FolderNode> node) {
    // Nodes outside the file system go first when so chosen, else every node goes last.
    bool first = parent != nullptr && options_.virtualFirst && !node->fileSystem;
    return Add(parent, std::move(node), first);
}

void FolderTreeModel::SetDisplayName(FolderNode* node, const QString& name) {
    if (node != nullptr) {
        node->displayName = ToLocal(name);
        // Changed lets views redraw the row with its new name.
        Changed(node);
    }
}

void FolderTreeModel::RetranslateSpecialNodes() {
    SetDisplayName(desktop_, TranslateQ("Persönlicher Ordner"));
    SetDisplayName(computer_, TranslateQ("Computer"));
    SetDisplayName(network_, TranslateQ("Netzwerk"));
    SetDisplayName(recycleBin_, TranslateQ("Papierkorb"));
    if (computer_ != nullptr) {
        for (const auto& volume : computer_->children) {
            // The root volume shows a translated name instead of its path, so it is renamed along
            // with the language.
            if (volume->path == "/") {
                SetDisplayName(volume.get(), TranslateQ("Dateisystem"));
            }
        }
    }
    EmitChangedBelow(nullptr);  // the rows of listings in progress
}

void FolderTreeModel::Retranslate() {
    if (active_) {
        RetranslateSpecialNodes();
        // New names can change the desktop's order; only its direct children are sorted, so the
        // volumes keep the mount order.
        SortChildren(desktop_);
    }
}

void FolderTreeModel::ApplyOptions() {
    if (desktop_ == nullptr) {
        return;
    }
    bool wantRecycle = options_.recycleBin;
    if (wantRecycle && recycleBin_ == nullptr) {
        recycleBin_ = AddNode(desktop_, NewNode(FolderKind::RecycleBin, {}, {}, false, false));
    } else if (!wantRecycle && recycleBin_ != nullptr) {
        // std::exchange clears the member before the node is freed, so the pointer never refers to
        // a removed node.
        Remove(std::exchange(recycleBin_, nullptr));
    }
    bool wantNetwork = options_.network;
    if (wantNetwork && network_ == nullptr) {
        network_ = AddNode(desktop_, NewNode(FolderKind::Network, "//", {}, false, false));
        // Filled from the mounts_ already read, without reading the table again.
        FillNetwork();
    } else if (!wantNetwork && network_ != nullptr) {
        Remove(std::exchange(network_, nullptr));
    }
    RetranslateSpecialNodes();
    // New special nodes were added last, so the desktop's children are sorted again.
    SortChildren(desktop_);
}

void FolderTreeModel::SortChildren(FolderNode* node) {
    if (node == nullptr) {
        return;
    }
    const auto& children = node->children;
    std::vector<QString> texts;
    texts.reserve(children.size());
    for (const auto& child : children) {
        texts.push_back(Text(*child));
    }
    // Compares by index, with each text computed once; the IsSpecialKind flags let FolderTextLess
    // put the network, the recycle bin and the computer before folders.
    auto less = [&](int a, int b) {
        auto ua = static_cast<std::size_t>(a);
        auto ub = static_cast<std::size_t>(b);
        return FolderTextLess(texts[ua], IsSpecialKind(KindOf(children[ua].get())), texts[ub],
                              IsSpecialKind(KindOf(children[ub].get())));
    };
    std::vector<int> order(children.size());
    std::iota(order.begin(), order.end(), 0);
    if (std::is_sorted(order.begin(), order.end(), less)) {
        return;  // the common case: a first listing goes in sorted
    }
    // Example: children [Computer, "b", "a"] give order [0, 2, 1]; order[i] is the old row of the
    // node that goes to row i, the same form FillComputer passes to Reorder.
    std::stable_sort(order.begin(), order.end(), less);
    Reorder(node, order);
}

void FolderTreeModel::SetExpandButton(FolderNode* node, bool shown) {
    if (node->expandButton != shown) {
        node->expandButton = shown;
        Changed(node);  // views keep whether a row has children
    }
}

// ---- Listing ----------------------------------------------------------------------------

bool FolderTreeModel::IsLoading(const FolderNode* node) const {
    // A node is loading while listings_ holds an entry for its id.
    return ListingFor(node) != nullptr;
}

void FolderTreeModel::FetchBranch(const FolderNode* node) {
    // KindOf turns a null node or a placeholder into None, so neither is ever listed.
    if (IsListedKind(KindOf(node)) && !node->loaded) {
        StartListing(Mutable(node));
    }
}

const FolderTreeModel::Listing* FolderTreeModel::ListingFor(const FolderNode* node,
                                                            quint64* ticket) const {
    if (node == nullptr) {
        return nullptr;
    }
    // Listings refer to nodes by id, not by pointer, because a node can be removed while its
    // folder is being listed; the search runs over every listing in progress.
    for (const auto& [key, listing] : listings_) {
        if (listing.node == node->id) {
            if (ticket != nullptr) {
                *ticket = key;
            }
            return &listing;
        }
    }
    return nullptr;
}

void FolderTreeModel::SetPlaceholder(FolderNode* node, bool loading) {
    // An earlier placeholder goes first, so a node has at most one placeholder row.
    RemoveChildren(node, [](const FolderNode& child) { return child.placeholder; });
    if (loading) {
        auto placeholder = std::make_unique<FolderNode>();
        placeholder->kind = FolderKind::None;
        placeholder->placeholder = true;
        Add(node, std::move(placeholder));
    }
}

void FolderTreeModel::StartListing(FolderNode* node) {
    if (IsLoading(node)) {
        return;  // already on its way
    }
    // Tickets only grow, so a late report or timer for a closed listing never matches a newer
    // listing of the same node.
    const quint64 ticket = nextTicket_++;
    Listing& listing = listings_[ticket];
    listing.node = node->id;
    // Each listing may take at most env_.listingTimeout; ListNow also waits only up to this
    // deadline.
    listing.deadline = std::chrono::steady_clock::now() + env_.listingTimeout;
    // The result comes back as a queued signal; the deadline closes the listing when no
    // result came in time (a later one then finds no listing and is dropped).
    listing.job = FolderListingJob::Start(node->path, env_.lister, [relay = relay_, ticket] {
        std::lock_guard lock(relay->mutex);
        if (relay->model != nullptr) {
            emit relay->model->listingFinished(ticket, QPrivateSignal());
        }
    });
    // The timer has the model as its context, so it is dropped along with the model; if the result
    // came first, it finds no ticket and does nothing.
    QTimer::singleShot(env_.listingTimeout, this, [this, ticket] { CompleteListing(ticket); });
    // The placeholder row shows only for the first listing of an empty node; a refresh keeps
    // showing the old children until the merge.
    if (!node->loaded && node->children.empty()) {
        SetPlaceholder(node, true);
    }
}

bool FolderTreeModel::ListNow(FolderNode* node) {
    if (!IsListedKind(KindOf(node))) {
        return true;  // the special nodes are filled from the mount table
    }
    StartListing(node);
    quint64 ticket = 0;
    const Listing* listing = ListingFor(node, &ticket);
    if (listing == nullptr) {
        return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        listing->deadline - std::chrono::steady_clock::now());
    // Waits only for the time left before the deadline, never a negative time; CompleteListing
    // then closes the listing either way, so a timeout counts as a failed listing.
    listing->job->WaitFor(std::max(left, std::chrono::milliseconds(0)));
    CompleteListing(ticket);
    // True when the node holds its children: a failed first listing leaves loaded false, while a
    // failed refresh of a node loaded before still gives true.
    return node->loaded;
}

void FolderTreeModel::CompleteListing(quint64 ticket) {
    auto it = listings_.find(ticket);
    if (it == listings_.end()) {
        return;  // completed before, or the tree was taken down since
    }
    // Erased before any other work, so when both the queued signal and the deadline timer arrive,
    // only the first closes the listing.
    const Listing listing = std::move(it->second);
    listings_.erase(it);
    // Looked up by id, so a node removed meanwhile gives null instead of a freed pointer.
    FolderNode* node = Find(listing.node);
    if (node == nullptr) {
        return;  // the node went away while its folder was being listed
    }
    std::optional<std::vector<SubfolderEntry>> result;
    // A deadline reached before the job finished leaves no result, the same as a folder that could
    // not be listed.
    if (listing.job->Done()) {
        result = listing.job->Result();
    }
    if (result) {
        MergeChildren(node, *result);
    }
    FinishListing(node, result.has_value());
}

void FolderTreeModel::MergeChildren(FolderNode* node, const std::vector<SubfolderEntry>& entries) {
    // Keyed by full path, because children are matched by path and not by name.
    std::unordered_map<std::string, const SubfolderEntry*> wanted;
    wanted.reserve(entries.size());
    for (const SubfolderEntry& entry : entries) {
        wanted.emplace(JoinPath(node->path, entry.name), &entry);
    }
    RemoveChildren(node, [&](const FolderNode& child) {
        // Placeholders and special nodes are never removed here; the placeholder goes in
        // FinishListing.
        return !child.placeholder && !IsSpecialKind(child.kind) && !wanted.contains(child.path);
    });
    // Children still on disk keep their nodes, ids and open branches; only entries with a new path
    // become nodes.
    std::unordered_set<std::string> present;
    for (const auto& child : node->children) {
        present.insert(child->path);
    }
    // New folders go in already sorted, so a first listing needs no reordering.
    std::vector<std::unique_ptr<FolderNode>> added;
    std::vector<QString> texts;
    for (const SubfolderEntry& entry : entries) {
        std::string path = JoinPath(node->path, entry.name);
        if (!present.contains(path)) {
            added.push_back(NewNode(FolderKind::Folder, std::move(path), entry.name, true,
                                    entry.hasSubfolders, entry.isLink));
            texts.push_back(Text(*added.back()));
        }
    }
    std::vector<int> order(added.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the new nodes are sorted here; FinishListing sorts the whole list, which finds it
    // already sorted after a first listing.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return FolderTextLess(texts[static_cast<std::size_t>(a)], false,
                              texts[static_cast<std::size_t>(b)], false);
    });
    std::vector<std::unique_ptr<FolderNode>> sorted;
    sorted.reserve(added.size());
    for (int i : order) {
        sorted.push_back(std::move(added[static_cast<std::size_t>(i)]));
    }
    Append(node, std::move(sorted));
}

void FolderTreeModel::FinishListing(FolderNode* node, bool ok) {
    // The placeholder goes whether the listing succeeded or not.
    SetPlaceholder(node, false);
    if (ok) {
        node->loaded = true;
        // Once listed, a node's real children decide whether it shows the button, so the forced
        // button is dropped.
        SetExpandButton(node, false);
        // The computer's volumes and the network's servers keep the order of the mount table and
        // are never sorted by name.
        if (node != network_ && node != computer_) {
            SortChildren(node);
        }
        // Only folders that were listed successfully are watched for changes.
        Watch(node);
    } else if (!node->loaded) {
        // The folder could not be listed (gone, no permission, or no answer in time): a node
        // opened for the first time stays closed and keeps its expand button, so the user can
        // try again; a node listed before keeps what it showed. Views close the node.
        SetExpandButton(node, true);
    }
    emit ChildrenLoaded(node, ok);
}

void FolderTreeModel::RefreshNode(const FolderNode* node) {
    FolderKind kind = KindOf(node);
    // These nodes are filled from the mount table, so refreshing any of them rereads the whole
    // table.
    if (kind == FolderKind::Computer || kind == FolderKind::Network || kind == FolderKind::Server) {
        RefreshMounts(true);
    } else if (IsListedKind(kind)) {
        StartListing(Mutable(node));
    }
}

void FolderTreeModel::Watch(const FolderNode* node) {
    QString path = node == nullptr ? QString() : FromLocal(node->path);
    // The contains check keeps a folder from being given to the watcher twice, since a folder can
    // be listed many times.
    if (watcher_ != nullptr && !path.isEmpty() && !watcher_->directories().contains(path)) {
        watcher_->addPath(path);
    }
}

void FolderTreeModel::OnDirectoryChanged(const QString& path) {
    // Changes come in bursts (a program writing many files into a watched folder): they are
    // gathered for a moment and each folder is listed once.
    changedPaths_.insert(path);
    if (!refreshTimer_->isActive()) {
        refreshTimer_->start();
    }
}

void FolderTreeModel::RefreshChanged() {
    // Taken out of the member first, so paths put back during the loop wait for the next round.
    const QSet<QString> paths = std::exchange(changedPaths_, {});
    for (const QString& path : paths) {
        // The folder's own node, or (when it went away) its nearest loaded ancestor.
        const FolderNode* node = FindNode(path, false);
        // A folder whose children were never listed shows nothing that could be out of date.
        if (node == nullptr || !node->loaded) {
            continue;
        }
        if (IsLoading(node)) {
            changedPaths_.insert(path);  // listed once more when the current listing is done
        } else {
            RefreshNode(node);
        }
    }
    if (!changedPaths_.isEmpty()) {
        // Paths put back because their listing was still running are tried again after another
        // delay.
        refreshTimer_->start();
    }
}

void FolderTreeModel::RecheckNode(const FolderNode* shown) {
    FolderNode* node = Mutable(shown);
    // Only folder nodes are checked; the desktop, special nodes, servers and the placeholder are
    // left alone.
    if (KindOf(node) != FolderKind::Folder) {
        return;
    }
    const std::string& path = node->path;
    // "/", empty paths and paths starting with "//" are not tested on disk; such a node with no
    // children is marked unloaded with its button back, so opening it again lists it anew.
    if (path.size() < 2 || path.starts_with("//")) {
        if (node->children.empty()) {
            node->loaded = false;
            SetExpandButton(node, true);
        }
        return;
    }
    std::optional<bool> exists = FolderExistsWithin(path, env_.listingTimeout);
    // Only a clear no refreshes the parent, whose merge drops the vanished child; a timeout
    // changes nothing.
    if (exists.has_value() && !*exists && node->parent != nullptr) {
        RefreshNode(node->parent);
    }
}

// ---- Mounts -----------------------------------------------------------------------------

void FolderTreeModel::RefreshMounts(bool force) {
    // With no reader set, the table text is empty.
    std::string text = env_.mountTable ? env_.mountTable() : std::string();
    // A poll stops when the text is the same as before, and also when changed text classifies into
    // the same table; a forced call always fills.
    if (!force && text == mountText_) {
        return;
    }
    mountText_ = std::move(text);
    MountTable table = ClassifyMounts(ParseMounts(mountText_));
    if (!force && table == mounts_) {
        return;
    }
    mounts_ = std::move(table);
    // The computer and the network are both filled from the same table.
    FillComputer();
    FillNetwork();
}

void FolderTreeModel::FillComputer() {
    if (computer_ == nullptr) {
        return;
    }
    // Volumes keep the mount order; a volume that stays keeps its node and branches.
    std::unordered_set<std::string> wanted;
    for (const MountEntry& mount : mounts_.volumes) {
        wanted.insert(mount.mountPoint);
    }
    // Volumes no longer mounted go first; the rest keep their nodes and open branches.
    RemoveChildren(computer_,
                   [&](const FolderNode& volume) { return !wanted.contains(volume.path); });
    std::unordered_map<std::string, int> kept;
    for (const auto& volume : computer_->children) {
        kept.emplace(volume->path, volume->row);
    }
    std::vector<std::unique_ptr<FolderNode>> added;
    for (const MountEntry& mount : mounts_.volumes) {
        if (!kept.contains(mount.mountPoint)) {
            std::string name =
                mount.mountPoint == "/" ? ToLocal(TranslateQ("Dateisystem")) : mount.mountPoint;
            added.push_back(
                NewNode(FolderKind::Folder, mount.mountPoint, std::move(name), true, true));
        }
    }
    // Example: after removal the children are [/home (row 0), / (row 1)] and the mounts are [/,
    // /home, /mnt]; /mnt is appended as row 2, so the order [1, 0, 2] puts the volumes in mount
    // order.
    Append(computer_, std::move(added));
    std::unordered_map<std::string, int> rows;
    for (const auto& volume : computer_->children) {
        rows.emplace(volume->path, volume->row);
    }
    std::vector<int> order;
    for (const MountEntry& mount : mounts_.volumes) {
        order.push_back(rows.at(mount.mountPoint));
    }
    Reorder(computer_, order);
    // Marked loaded so the computer never waits for a listing, and FindNode walks through it
    // directly.
    computer_->loaded = true;
}

void FolderTreeModel::FillNetwork() {
    if (network_ == nullptr) {
        return;
    }
    // The network is rebuilt whole each time: servers and shares get new nodes, so pointers to the
    // old ones stop being valid and their branches are lost.
    RemoveChildren(network_, [](const FolderNode&) { return true; });
    for (const NetworkServer& server : mounts_.servers) {
        FolderNode* serverNode =
            AddNode(network_, NewNode(FolderKind::Server, "//" + server.name, server.name, false,
                                      !server.shares.empty()));
        for (const NetworkShare& share : server.shares) {
            AddNode(serverNode,
                    NewNode(FolderKind::Folder, share.mountPoint, share.share, true, true));
        }
        // Servers are loaded from the start, so FindNode never tries to list one.
        serverNode->loaded = true;
    }
    network_->loaded = true;
    // The network shows its expand button only when at least one server is mounted.
    SetExpandButton(network_, !mounts_.servers.empty());
}

// ---- Finding and selecting paths --------------------------------------------------------

TreeAnchors FolderTreeModel::Anchors() const {
    // Describes the tree's entry points for RouteToPath; the server, share and volume indexes it
    // returns follow the order of the children gathered here.
    TreeAnchors anchors;
    anchors.home = ToLocal(env_.desktopPath);
    if (computer_ != nullptr) {
        for (const auto& volume : computer_->children) {
            anchors.volumes.push_back(volume->path);
        }
    }
    anchors.network = network_ != nullptr;
    if (network_ != nullptr) {
        for (const auto& server : network_->children) {
            TreeAnchors::Server entry{server->displayName, {}};
            for (const auto& share : server->children) {
                entry.shares.push_back(share->displayName);
            }
            anchors.servers.push_back(std::move(entry));
        }
    }
    return anchors;
}

const FolderNode* FolderTreeModel::FindNode(const QString& rawPath, bool load) {
    if (!active_) {
        return nullptr;
    }
    // LookupPath can turn down a path; the header of the view says empty and relative paths select
    // nothing.
    std::optional<std::string> path = LookupPath(ToLocal(rawPath));
    if (!path) {
        return nullptr;
    }
    const TreeRoute route = RouteToPath(*path, Anchors());
    FolderNode* current = nullptr;
    switch (route.start) {
        case RouteStart::kNone:
            return nullptr;
        // A route that ends at the network or at a server returns that node without walking any
        // names.
        case RouteStart::kNetwork:
            return network_;
        case RouteStart::kServer:
            return network_->children[route.server].get();
        case RouteStart::kShare:
            current = network_->children[route.server]->children[route.share].get();
            break;
        case RouteStart::kDesktop:
            current = desktop_;
            break;
        case RouteStart::kVolume:
            current = computer_->children[route.volume].get();
            break;
    }
    for (const std::string& name : route.names) {
        // An unloaded node is listed on the spot only when load is true; without load, or when
        // that listing fails or times out, the walk stops and the deepest node reached is
        // returned.
        if (!current->loaded && (!load || !ListNow(current))) {
            break;
        }
        const std::string wanted = JoinPath(current->path, name);
        auto next = std::find_if(current->children.begin(), current->children.end(),
                                 [&](const std::unique_ptr<FolderNode>& child) {
                                     // Only folder children match, so the placeholder row and
                                     // special nodes are passed over.
                                     return KindOf(child.get()) == FolderKind::Folder &&
                                            child->path == wanted;
                                 });
        if (next == current->children.end()) {
            // A missing name ends the walk: with names [docs, old] and no child old below docs,
            // the docs node is returned.
            break;
        }
        current = next->get();
    }
    return current;
}

}  // namespace scopra
