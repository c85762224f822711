#include "selection/folder_tree.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QSessionManager>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "frame/deferred_icon.h"
#include "frame/ui_language.h"
#include "selection/folder_tree_model.h"
#include "selection/folder_tree_paths.h"

namespace scopra {
namespace {

constexpr std::chrono::milliseconds kRefreshDelay{150};

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}
std::string ToLocal(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

}  // namespace

// The tree as the listing threads see it: null once the tree is going. A thread holds the
// lock while it reports, so the tree cannot go in the middle of a report.
struct TFolderTree::Relay {
    std::mutex mutex;
    TFolderTree* tree = nullptr;
};

TFolderTree::Environment TFolderTree::SystemEnvironment() {
    Environment env;
    env.desktopPath = QDir::homePath();
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    env.trashPath = dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Trash/files");
    env.mountTable = ReadSystemMountTable;
    return env;
}

TFolderTree::TFolderTree(QWidget* parent)
    : QTreeView(parent), env_(SystemEnvironment()), relay_(std::make_shared<Relay>()) {
    relay_->tree = this;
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
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshDelay);
    connect(refreshTimer_, &QTimer::timeout, this, &TFolderTree::RefreshChanged);
    mountTimer_ = new QTimer(this);
    connect(mountTimer_, &QTimer::timeout, this, [this] { RefreshMounts(false); });
    connect(this, &TFolderTree::listingFinished, this, &TFolderTree::CompleteListing,
            Qt::QueuedConnection);

    connect(this, &QTreeView::expanded, this, &TFolderTree::OnExpanded);
    connect(this, &QTreeView::doubleClicked, this, &TFolderTree::OnDoubleClicked);
    // The selection, not the keyboard's current item: focusing the tree selects nothing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit Change(SelectedNode()); });
    if (qGuiApp != nullptr) {
        // The session ends: the tree stops watching folders.
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            delete watcher_;
            watcher_ = nullptr;
        });
    }
}

TFolderTree::~TFolderTree() {
    {
        std::lock_guard lock(relay_->mutex);
        relay_->tree = nullptr;
    }
    SetActive(false);
}

void TFolderTree::SetEnvironment(Environment environment) {
    if (!active_) {
        env_ = std::move(environment);
    }
}

void TFolderTree::SetActive(bool active) {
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

void TFolderTree::SetFolderOptions(SFolderOption options) {
    options_ = options;
    if (active_) {
        ApplyOptions();
    }
}

TDisplayMode TFolderTree::DisplayMode() const {
    return model_->DisplayMode();
}

void TFolderTree::SetDisplayMode(TDisplayMode mode) {
    model_->SetDisplayMode(mode);
}

void TFolderTree::Build() {
    selectionModel()->clear();
    model_->Clear();
    listings_.clear();
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
            &TFolderTree::OnDirectoryChanged);

    desktop_ = AddNode(nullptr, NewNode(fkDesktop, ToLocal(env_.desktopPath), {}, true, true));
    computer_ = AddNode(desktop_, NewNode(fkComputer, {}, {}, false, true));
    RetranslateSpecialNodes();
    RefreshMounts(true);
    StartListing(desktop_);
    ApplyOptions();
    expand(model_->IndexOf(desktop_));
    expand(model_->IndexOf(computer_));
    mountTimer_->start(env_.mountPollInterval);
}

void TFolderTree::TearDown() {
    mountTimer_->stop();
    refreshTimer_->stop();
    changedPaths_.clear();
    listings_.clear();  // their threads report to no one; their deadlines find nothing
    delete watcher_;
    watcher_ = nullptr;
    selectionModel()->clear();
    model_->Clear();
    desktop_ = computer_ = network_ = recycleBin_ = nullptr;
    mountText_.clear();
    mounts_ = {};
}

std::unique_ptr<FolderNode> TFolderTree::NewNode(TFolderKind kind, std::string path,
                                                 std::string displayName, bool fileSystem,
                                                 bool hasChildren, bool isLink) const {
    auto node = std::make_unique<FolderNode>();
    node->kind = kind;
    node->path = std::move(path);
    node->displayName = std::move(displayName);
    node->fileSystem = fileSystem;
    node->isLink = isLink;
    node->expandButton = hasChildren;
    return node;
}

FolderNode* TFolderTree::AddNode(FolderNode* parent, std::unique_ptr<FolderNode> node) {
    // Nodes outside the file system go first with foVirtualFirst, else every node goes last.
    bool first = parent != nullptr && (options_ & foVirtualFirst) && !node->fileSystem;
    return model_->Add(parent, std::move(node), first);
}

void TFolderTree::SetDisplayName(FolderNode* node, const QString& name) {
    if (node != nullptr) {
        node->displayName = ToLocal(name);
        model_->Changed(node);
    }
}

void TFolderTree::RetranslateSpecialNodes() {
    SetDisplayName(desktop_, TranslateQ("Persönlicher Ordner"));
    SetDisplayName(computer_, TranslateQ("Computer"));
    SetDisplayName(network_, TranslateQ("Netzwerk"));
    SetDisplayName(recycleBin_, TranslateQ("Papierkorb"));
    if (computer_ != nullptr) {
        for (const auto& volume : computer_->children) {
            if (volume->path == "/") {
                SetDisplayName(volume.get(), TranslateQ("Dateisystem"));
            }
        }
    }
    model_->TextsChanged();  // the rows of listings in progress
}

void TFolderTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && active_) {
        RetranslateSpecialNodes();
        SortChildren(desktop_);
    }
    QTreeView::changeEvent(event);
}

void TFolderTree::ApplyOptions() {
    if (desktop_ == nullptr) {
        return;
    }
    bool wantRecycle = (options_ & foRecycleBin) != 0;
    if (wantRecycle && recycleBin_ == nullptr) {
        recycleBin_ = AddNode(desktop_, NewNode(fkRecycleBin, {}, {}, false, false));
    } else if (!wantRecycle && recycleBin_ != nullptr) {
        model_->Remove(std::exchange(recycleBin_, nullptr));
    }
    bool wantNetwork = (options_ & foNetworkNeighborhood) != 0;
    if (wantNetwork && network_ == nullptr) {
        network_ = AddNode(desktop_, NewNode(fkNetwork, "//", {}, false, false));
        FillNetwork();
    } else if (!wantNetwork && network_ != nullptr) {
        model_->Remove(std::exchange(network_, nullptr));
    }
    RetranslateSpecialNodes();
    SortChildren(desktop_);
}

void TFolderTree::SortChildren(FolderNode* node) {
    if (node == nullptr) {
        return;
    }
    const auto& children = node->children;
    std::vector<QString> texts;
    texts.reserve(children.size());
    for (const auto& child : children) {
        texts.push_back(model_->Text(*child));
    }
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
    std::stable_sort(order.begin(), order.end(), less);
    model_->Reorder(node, order);
}

void TFolderTree::SetExpandButton(FolderNode* node, bool shown) {
    if (node->expandButton != shown) {
        node->expandButton = shown;
        scheduleDelayedItemsLayout();  // the view keeps whether a row has children
    }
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

TFolderKind TFolderTree::NodeKind(const FolderNode* node) const {
    return KindOf(node);
}

QString TFolderTree::PathOf(const FolderNode* node) const {
    return FromLocal(PathOfNode(node));
}

const FolderNode* TFolderTree::SelectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : model_->NodeAt(selected.front());
}

QString TFolderTree::SelectedPath() const {
    return PathOf(SelectedNode());
}

int TFolderTree::TopNodeCount() const {
    return model_->rowCount();
}

bool TFolderTree::IsLoaded(const FolderNode* node) const {
    return node != nullptr && node->loaded;
}

bool TFolderTree::IsLoading(const FolderNode* node) const {
    return ListingFor(node) != nullptr;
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

const TFolderTree::Listing* TFolderTree::ListingFor(const FolderNode* node, quint64* ticket) const {
    if (node == nullptr) {
        return nullptr;
    }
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

// ---- Listing ----------------------------------------------------------------------------

void TFolderTree::OnExpanded(const QModelIndex& index) {
    FolderNode* node = model_->NodeAt(index);
    if (IsListedKind(KindOf(node)) && !node->loaded) {
        StartListing(node);
    }
}

void TFolderTree::SetPlaceholder(FolderNode* node, bool loading) {
    model_->RemoveChildren(node, [](const FolderNode& child) { return child.placeholder; });
    if (loading) {
        auto placeholder = std::make_unique<FolderNode>();
        placeholder->kind = fkNone;
        placeholder->placeholder = true;
        model_->Add(node, std::move(placeholder));
    }
}

void TFolderTree::StartListing(FolderNode* node) {
    if (IsLoading(node)) {
        return;  // already on its way
    }
    const quint64 ticket = nextTicket_++;
    Listing& listing = listings_[ticket];
    listing.node = node->id;
    listing.deadline = std::chrono::steady_clock::now() + env_.listingTimeout;
    // The result comes back as a queued signal; the deadline closes the listing when no
    // result came in time (a later one then finds no listing and is dropped).
    listing.job = FolderListingJob::Start(node->path, env_.lister, [relay = relay_, ticket] {
        std::lock_guard lock(relay->mutex);
        if (relay->tree != nullptr) {
            emit relay->tree->listingFinished(ticket, QPrivateSignal());
        }
    });
    QTimer::singleShot(env_.listingTimeout, this, [this, ticket] { CompleteListing(ticket); });
    if (!node->loaded && node->children.empty()) {
        SetPlaceholder(node, true);
    }
}

bool TFolderTree::ListNow(FolderNode* node) {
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
    listing->job->WaitFor(std::max(left, std::chrono::milliseconds(0)));
    CompleteListing(ticket);
    return node->loaded;
}

void TFolderTree::CompleteListing(quint64 ticket) {
    auto it = listings_.find(ticket);
    if (it == listings_.end()) {
        return;  // completed before, or the tree was taken down since
    }
    const Listing listing = std::move(it->second);
    listings_.erase(it);
    FolderNode* node = model_->Find(listing.node);
    if (node == nullptr) {
        return;  // the node went away while its folder was being listed
    }
    std::optional<std::vector<SubfolderEntry>> result;
    if (listing.job->Done()) {
        result = listing.job->Result();
    }
    if (result) {
        MergeChildren(node, *result);
    }
    FinishListing(node, result.has_value());
}

void TFolderTree::MergeChildren(FolderNode* node, const std::vector<SubfolderEntry>& entries) {
    std::unordered_map<std::string, const SubfolderEntry*> wanted;
    wanted.reserve(entries.size());
    for (const SubfolderEntry& entry : entries) {
        wanted.emplace(JoinPath(node->path, entry.name), &entry);
    }
    model_->RemoveChildren(node, [&](const FolderNode& child) {
        return !child.placeholder && !IsSpecialKind(child.kind) && !wanted.contains(child.path);
    });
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
            added.push_back(NewNode(fkFolder, std::move(path), entry.name, true,
                                    entry.hasSubfolders, entry.isLink));
            texts.push_back(model_->Text(*added.back()));
        }
    }
    std::vector<int> order(added.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return FolderTextLess(texts[static_cast<std::size_t>(a)], false,
                              texts[static_cast<std::size_t>(b)], false);
    });
    std::vector<std::unique_ptr<FolderNode>> sorted;
    sorted.reserve(added.size());
    for (int i : order) {
        sorted.push_back(std::move(added[static_cast<std::size_t>(i)]));
    }
    model_->Append(node, std::move(sorted));
}

void TFolderTree::FinishListing(FolderNode* node, bool ok) {
    SetPlaceholder(node, false);
    if (ok) {
        node->loaded = true;
        SetExpandButton(node, false);
        if (node != network_ && node != computer_) {
            SortChildren(node);
        }
        Watch(node);
    } else if (!node->loaded) {
        // The folder could not be listed (gone, no permission, or no answer in time): a node
        // opened for the first time stays closed and keeps its expand button, so the user can
        // try again; a node listed before keeps what it showed.
        collapse(model_->IndexOf(node));
        SetExpandButton(node, true);
    }
    emit ChildrenLoaded(node, ok);
}

void TFolderTree::RefreshNode(const FolderNode* node) {
    TFolderKind kind = NodeKind(node);
    if (kind == fkComputer || kind == fkNetwork || kind == fkServer) {
        RefreshMounts(true);
    } else if (IsListedKind(kind)) {
        StartListing(Mutable(node));
    }
}

void TFolderTree::Watch(const FolderNode* node) {
    QString path = NodePath(node);
    if (watcher_ != nullptr && !path.isEmpty() && !watcher_->directories().contains(path)) {
        watcher_->addPath(path);
    }
}

void TFolderTree::OnDirectoryChanged(const QString& path) {
    // Changes come in bursts (a program writing many files into a watched folder): they are
    // gathered for a moment and each folder is listed once.
    changedPaths_.insert(path);
    if (!refreshTimer_->isActive()) {
        refreshTimer_->start();
    }
}

void TFolderTree::RefreshChanged() {
    const QSet<QString> paths = std::exchange(changedPaths_, {});
    for (const QString& path : paths) {
        // The folder's own node, or (when it went away) its nearest loaded ancestor.
        const FolderNode* node = FindNode(path, false);
        if (node == nullptr || !IsLoaded(node)) {
            continue;
        }
        if (IsLoading(node)) {
            changedPaths_.insert(path);  // listed once more when the current listing is done
        } else {
            RefreshNode(node);
        }
    }
    if (!changedPaths_.isEmpty()) {
        refreshTimer_->start();
    }
}

void TFolderTree::OnDoubleClicked(const QModelIndex& index) {
    FolderNode* node = model_->NodeAt(index);
    if (KindOf(node) != fkFolder) {
        return;
    }
    const std::string& path = node->path;
    if (path.size() < 2 || path.starts_with("//")) {
        if (node->children.empty()) {
            node->loaded = false;
            SetExpandButton(node, true);
        }
        return;
    }
    std::optional<bool> exists = FolderExistsWithin(path, env_.listingTimeout);
    if (exists.has_value() && !*exists && node->parent != nullptr) {
        RefreshNode(node->parent);
    }
}

// ---- Mounts -----------------------------------------------------------------------------

void TFolderTree::RefreshMounts(bool force) {
    std::string text = env_.mountTable ? env_.mountTable() : std::string();
    if (!force && text == mountText_) {
        return;
    }
    mountText_ = std::move(text);
    MountTable table = ClassifyMounts(ParseMounts(mountText_));
    if (!force && table == mounts_) {
        return;
    }
    mounts_ = std::move(table);
    FillComputer();
    FillNetwork();
}

void TFolderTree::FillComputer() {
    if (computer_ == nullptr) {
        return;
    }
    // Volumes keep the mount order; a volume that stays keeps its node and branches.
    std::unordered_set<std::string> wanted;
    for (const MountEntry& mount : mounts_.volumes) {
        wanted.insert(mount.mountPoint);
    }
    model_->RemoveChildren(computer_,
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
            added.push_back(NewNode(fkFolder, mount.mountPoint, std::move(name), true, true));
        }
    }
    model_->Append(computer_, std::move(added));
    std::unordered_map<std::string, int> rows;
    for (const auto& volume : computer_->children) {
        rows.emplace(volume->path, volume->row);
    }
    std::vector<int> order;
    for (const MountEntry& mount : mounts_.volumes) {
        order.push_back(rows.at(mount.mountPoint));
    }
    model_->Reorder(computer_, order);
    computer_->loaded = true;
}

void TFolderTree::FillNetwork() {
    if (network_ == nullptr) {
        return;
    }
    model_->RemoveChildren(network_, [](const FolderNode&) { return true; });
    for (const NetworkServer& server : mounts_.servers) {
        FolderNode* serverNode = AddNode(
            network_,
            NewNode(fkServer, "//" + server.name, server.name, false, !server.shares.empty()));
        for (const NetworkShare& share : server.shares) {
            AddNode(serverNode, NewNode(fkFolder, share.mountPoint, share.share, true, true));
        }
        serverNode->loaded = true;
    }
    network_->loaded = true;
    SetExpandButton(network_, !mounts_.servers.empty());
}

// ---- Finding and selecting paths --------------------------------------------------------

TreeAnchors TFolderTree::Anchors() const {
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

const FolderNode* TFolderTree::FindNode(const QString& rawPath, bool load) {
    if (!active_) {
        return nullptr;
    }
    std::optional<std::string> path = LookupPath(ToLocal(rawPath));
    if (!path) {
        return nullptr;
    }
    const TreeRoute route = RouteToPath(*path, Anchors());
    FolderNode* current = nullptr;
    switch (route.start) {
        case RouteStart::kNone:
            return nullptr;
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
        if (!current->loaded && (!load || !ListNow(current))) {
            break;
        }
        const std::string wanted = JoinPath(current->path, name);
        auto next =
            std::find_if(current->children.begin(), current->children.end(),
                         [&](const std::unique_ptr<FolderNode>& child) {
                             return KindOf(child.get()) == fkFolder && child->path == wanted;
                         });
        if (next == current->children.end()) {
            break;
        }
        current = next->get();
    }
    return current;
}

const FolderNode* TFolderTree::SelectPath(const QString& path) {
    const FolderNode* node = FindNode(path, true);
    SetCurrentNode(node);
    if (node == nullptr) {
        clearSelection();
        return nullptr;
    }
    for (const FolderNode* up = node->parent; up != nullptr; up = up->parent) {
        expand(model_->IndexOf(up));
    }
    scrollTo(model_->IndexOf(node), QAbstractItemView::PositionAtCenter);
    if (NodeKind(node) == fkFolder && node->path.size() > 1) {
        std::optional<bool> exists = FolderExistsWithin(node->path, env_.listingTimeout);
        if (exists.has_value() && !*exists) {
            // The folder vanished since it was listed: refresh its parent, select nothing.
            if (node->parent != nullptr) {
                RefreshNode(node->parent);
            }
            SetCurrentNode(nullptr);
            clearSelection();
            return nullptr;
        }
    }
    return node;
}

}  // namespace scopra
