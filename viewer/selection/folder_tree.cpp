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

#include "frame/ui_language.h"
#include "selection/folder_tree_listing.h"
#include "util/translate.h"

namespace scopra {
namespace {

enum Role {
    kRolePath = Qt::UserRole,
    kRoleDisplayName,
    kRoleKind,
    kRoleState,
    kRoleFileSystem,
    kRolePlaceholder,
};

// Whether a node's children have been listed. A listing in progress is a pending job.
enum LoadState { kUnloaded = 0, kLoaded = 2 };

constexpr std::chrono::milliseconds kPollInterval{25};
constexpr std::chrono::milliseconds kRefreshDelay{150};

bool IsSpecialKind(int kind) {
    return kind == fkNetwork || kind == fkRecycleBin || kind == fkComputer;
}

// Children sort with the network, recycle bin and computer first, then by text without
// regard to case.
class FolderItem : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        bool special = IsSpecialKind(data(0, kRoleKind).toInt());
        bool otherSpecial = IsSpecialKind(other.data(0, kRoleKind).toInt());
        if (special != otherSpecial) {
            return special;
        }
        QString a = text(0);
        QString b = other.text(0);
        int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    }
};

QString Joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool IsInside(const QString& path, const QString& folder) {
    if (folder == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == folder ||
           (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text);
}
std::string ToLocal(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

}  // namespace

struct TFolderTree::Pending {
    QPersistentModelIndex index;
    std::shared_ptr<FolderListingJob> job;
    std::chrono::steady_clock::time_point deadline;
};

TFolderTree::Environment TFolderTree::SystemEnvironment() {
    Environment env;
    env.desktopPath = QDir::homePath();
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    env.trashPath = dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Trash/files");
    env.mountTable = ReadSystemMountTable;
    return env;
}

TFolderTree::TFolderTree(QWidget* parent) : QTreeWidget(parent), env_(SystemEnvironment()) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(kPollInterval);
    connect(pollTimer_, &QTimer::timeout, this, &TFolderTree::PollPending);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshDelay);
    connect(refreshTimer_, &QTimer::timeout, this, &TFolderTree::RefreshChanged);
    mountTimer_ = new QTimer(this);
    connect(mountTimer_, &QTimer::timeout, this, [this] { RefreshMounts(false); });

    connect(this, &QTreeWidget::itemExpanded, this, &TFolderTree::OnExpanded);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDoubleClicked(item); });
    // The selection, not the keyboard's current item: focusing the tree selects nothing.
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            [this] { emit Change(SelectedNode()); });
    if (qGuiApp != nullptr) {
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (!OnEndSessionQuery || OnEndSessionQuery()) {
                delete watcher_;
                watcher_ = nullptr;
            }
        });
    }
}

TFolderTree::~TFolderTree() {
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

void TFolderTree::SetDisplayMode(TDisplayMode mode) {
    displayMode_ = mode;
    if (!active_) {
        return;
    }
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        stack.append(topLevelItem(i));
    }
    while (!stack.isEmpty()) {
        QTreeWidgetItem* node = stack.takeLast();
        ApplyText(node);
        for (int i = 0; i < node->childCount(); ++i) {
            stack.append(node->child(i));
        }
    }
}

void TFolderTree::Build() {
    clear();
    pending_.clear();
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
            &TFolderTree::OnDirectoryChanged);

    desktop_ = AddNode(nullptr, fkDesktop, env_.desktopPath, QString(), true, true);
    computer_ = AddNode(desktop_, fkComputer, QString(), QString(), false, true);
    RetranslateSpecialNodes();
    RefreshMounts(true);
    StartListing(desktop_);
    ApplyOptions();
    desktop_->setExpanded(true);
    computer_->setExpanded(true);
    mountTimer_->start(env_.mountPollInterval);
}

void TFolderTree::TearDown() {
    mountTimer_->stop();
    pollTimer_->stop();
    refreshTimer_->stop();
    changedPaths_.clear();
    pending_.clear();
    delete watcher_;
    watcher_ = nullptr;
    clear();
    desktop_ = computer_ = network_ = recycleBin_ = nullptr;
    mountText_.clear();
    mounts_ = {};
}

QTreeWidgetItem* TFolderTree::AddNode(QTreeWidgetItem* parent, TFolderKind kind,
                                      const QString& path, const QString& displayName,
                                      bool fileSystem, bool hasChildren, bool isLink) {
    auto* node = new FolderItem();
    node->setData(0, kRolePath, path);
    node->setData(0, kRoleDisplayName, displayName);
    node->setData(0, kRoleKind, static_cast<int>(kind));
    node->setData(0, kRoleState, kUnloaded);
    node->setData(0, kRoleFileSystem, fileSystem);
    node->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QStyle* s = style();
    QIcon icon;
    switch (kind) {
        case fkDesktop:
            icon = s->standardIcon(QStyle::SP_DirHomeIcon);
            break;
        case fkComputer:
            icon = s->standardIcon(QStyle::SP_ComputerIcon);
            break;
        case fkNetwork:
            icon = s->standardIcon(QStyle::SP_DriveNetIcon);
            break;
        case fkServer:
            icon = s->standardIcon(QStyle::SP_DriveNetIcon);
            break;
        case fkRecycleBin:
            icon = s->standardIcon(QStyle::SP_TrashIcon);
            break;
        default:
            icon = isLink ? s->standardIcon(QStyle::SP_DirLinkIcon)
                          : s->standardIcon(QStyle::SP_DirIcon);
            break;
    }
    node->setIcon(0, icon);
    ApplyText(node);
    if (parent == nullptr) {
        addTopLevelItem(node);
    } else if ((options_ & foVirtualFirst) && !fileSystem) {
        parent->insertChild(0, node);
    } else {
        parent->addChild(node);
    }
    return node;
}

void TFolderTree::ApplyText(QTreeWidgetItem* node) const {
    if (node->data(0, kRolePlaceholder).toBool()) {
        return;
    }
    QString name = node->data(0, kRoleDisplayName).toString();
    switch (displayMode_) {
        case dmUppercase:
            name = name.toUpper();
            break;
        case dmLowercase:
            name = name.toLower();
            break;
        case dmAsis:
            break;
    }
    node->setText(0, name);
    node->setToolTip(0, NodePath(node));
}

void TFolderTree::RetranslateSpecialNodes() {
    auto set = [this](QTreeWidgetItem* node, const QString& text) {
        if (node != nullptr) {
            node->setData(0, kRoleDisplayName, text);
            ApplyText(node);
        }
    };
    set(desktop_, TranslateQ("Persönlicher Ordner"));
    set(computer_, TranslateQ("Computer"));
    set(network_, TranslateQ("Netzwerk"));
    set(recycleBin_, TranslateQ("Papierkorb"));
    if (computer_ != nullptr) {
        for (int i = 0; i < computer_->childCount(); ++i) {
            QTreeWidgetItem* volume = computer_->child(i);
            if (NodePath(volume) == QLatin1String("/")) {
                set(volume, TranslateQ("Dateisystem"));
            }
        }
    }
    QList<QTreeWidgetItem*> stack{invisibleRootItem()};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* node = stack.takeLast();
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            if (child->data(0, kRolePlaceholder).toBool()) {
                child->setText(0, TranslateQ("Wird gelesen ..."));
            } else {
                stack.append(child);
            }
        }
    }
}

void TFolderTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && active_) {
        RetranslateSpecialNodes();
        if (desktop_ != nullptr) {
            desktop_->sortChildren(0, Qt::AscendingOrder);
        }
    }
    QTreeWidget::changeEvent(event);
}

void TFolderTree::ApplyOptions() {
    if (desktop_ == nullptr) {
        return;
    }
    bool wantRecycle = (options_ & foRecycleBin) != 0;
    if (wantRecycle && recycleBin_ == nullptr) {
        recycleBin_ = AddNode(desktop_, fkRecycleBin, QString(), QString(), false, false);
    } else if (!wantRecycle && recycleBin_ != nullptr) {
        delete recycleBin_;
        recycleBin_ = nullptr;
    }
    bool wantNetwork = (options_ & foNetworkNeighborhood) != 0;
    if (wantNetwork && network_ == nullptr) {
        network_ = AddNode(desktop_, fkNetwork, QStringLiteral("//"), QString(), false, false);
        FillNetwork();
    } else if (!wantNetwork && network_ != nullptr) {
        delete network_;
        network_ = nullptr;
    }
    RetranslateSpecialNodes();
    desktop_->sortChildren(0, Qt::AscendingOrder);
}

QString TFolderTree::NodePath(const QTreeWidgetItem* node) const {
    return node == nullptr ? QString() : node->data(0, kRolePath).toString();
}

QString TFolderTree::DisplayName(const QTreeWidgetItem* node) const {
    return node == nullptr ? QString() : node->data(0, kRoleDisplayName).toString();
}

TFolderKind TFolderTree::NodeKind(const QTreeWidgetItem* node) const {
    if (node == nullptr || node->data(0, kRolePlaceholder).toBool()) {
        return fkNone;
    }
    return static_cast<TFolderKind>(node->data(0, kRoleKind).toInt());
}

QString TFolderTree::PathOf(const QTreeWidgetItem* node) const {
    switch (NodeKind(node)) {
        case fkFolder:
        case fkDesktop:
            return NodePath(node);
        default:
            return QString();
    }
}

QTreeWidgetItem* TFolderTree::SelectedNode() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

QString TFolderTree::SelectedPath() const {
    return PathOf(SelectedNode());
}

bool TFolderTree::IsLoaded(const QTreeWidgetItem* node) const {
    return node != nullptr && node->data(0, kRoleState).toInt() == kLoaded;
}

bool TFolderTree::IsLoading(const QTreeWidgetItem* node) const {
    return PendingFor(node) != nullptr;
}

TFolderTree::Pending* TFolderTree::PendingFor(const QTreeWidgetItem* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    for (const auto& pending : pending_) {
        if (pending->index.isValid() && itemFromIndex(pending->index) == node) {
            return pending.get();
        }
    }
    return nullptr;
}

// ---- Listing ----------------------------------------------------------------------------

void TFolderTree::OnExpanded(QTreeWidgetItem* node) {
    TFolderKind kind = NodeKind(node);
    if ((kind == fkFolder || kind == fkDesktop) && !IsLoaded(node)) {
        StartListing(node);
    }
}

void TFolderTree::SetPlaceholder(QTreeWidgetItem* node, bool loading) {
    for (int i = node->childCount() - 1; i >= 0; --i) {
        if (node->child(i)->data(0, kRolePlaceholder).toBool()) {
            delete node->takeChild(i);
        }
    }
    if (loading) {
        auto* placeholder = new QTreeWidgetItem();
        placeholder->setData(0, kRolePlaceholder, true);
        placeholder->setText(0, TranslateQ("Wird gelesen ..."));
        placeholder->setFlags(Qt::NoItemFlags);
        QFont font = placeholder->font(0);
        font.setItalic(true);
        placeholder->setFont(0, font);
        node->addChild(placeholder);
    }
}

// Nodes taken out of the tree and put back lose their pending listings (the jobs no longer
// find them); a node that was waiting for its first listing closes and loads when next opened.
void TFolderTree::ResetLoading(QTreeWidgetItem* node) {
    QList<QTreeWidgetItem*> stack{node};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        if (!IsLoaded(item) && item->childCount() > 0) {
            SetPlaceholder(item, false);
            item->setExpanded(false);
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        for (int i = 0; i < item->childCount(); ++i) {
            stack.append(item->child(i));
        }
    }
}

void TFolderTree::StartListing(QTreeWidgetItem* node) {
    if (IsLoading(node)) {
        return;  // already on its way
    }
    auto pending = std::make_unique<Pending>();
    pending->index = QPersistentModelIndex(indexFromItem(node));
    pending->job = FolderListingJob::Start(ToLocal(NodePath(node)), env_.lister);
    pending->deadline = std::chrono::steady_clock::now() + env_.listingTimeout;
    if (!IsLoaded(node) && node->childCount() == 0) {
        SetPlaceholder(node, true);
    }
    pending_.push_back(std::move(pending));
    if (!pollTimer_->isActive()) {
        pollTimer_->start();
    }
}

bool TFolderTree::ListNow(QTreeWidgetItem* node) {
    TFolderKind kind = NodeKind(node);
    if (kind != fkFolder && kind != fkDesktop) {
        return true;  // the special nodes are filled from the mount table
    }
    StartListing(node);
    Pending* pending = PendingFor(node);
    if (pending == nullptr) {
        return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        pending->deadline - std::chrono::steady_clock::now());
    pending->job->WaitFor(std::max(left, std::chrono::milliseconds(0)));
    PollPending();
    return IsLoaded(node);
}

void TFolderTree::PollPending() {
    auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < pending_.size();) {
        Pending& p = *pending_[i];
        QTreeWidgetItem* node = p.index.isValid() ? itemFromIndex(p.index) : nullptr;
        bool done = p.job->Done();
        if (node != nullptr && !done && now < p.deadline) {
            ++i;
            continue;
        }
        auto finished = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (node == nullptr) {
            continue;  // the node went away while its folder was being listed
        }
        std::optional<std::vector<SubfolderEntry>> result;
        if (done) {
            result = finished->job->Result();
        }
        if (result) {
            MergeChildren(node, *result);
        }
        FinishListing(node, result.has_value());
    }
    if (pending_.empty()) {
        pollTimer_->stop();
    }
}

void TFolderTree::MergeChildren(QTreeWidgetItem* node, const std::vector<SubfolderEntry>& entries) {
    const QString folder = NodePath(node);
    QHash<QString, const SubfolderEntry*> wanted;
    for (const SubfolderEntry& entry : entries) {
        wanted.insert(Joined(folder, FromLocal(entry.name)), &entry);
    }
    QSet<QString> present;
    for (int i = node->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = node->child(i);
        if (child->data(0, kRolePlaceholder).toBool() || IsSpecialKind(NodeKind(child))) {
            continue;
        }
        QString path = NodePath(child);
        if (!wanted.contains(path)) {
            delete node->takeChild(i);
        } else {
            present.insert(path);
        }
    }
    for (const SubfolderEntry& entry : entries) {
        QString path = Joined(folder, FromLocal(entry.name));
        if (!present.contains(path)) {
            AddNode(node, fkFolder, path, FromLocal(entry.name), true, entry.hasSubfolders,
                    entry.isLink);
        }
    }
}

void TFolderTree::FinishListing(QTreeWidgetItem* node, bool ok) {
    SetPlaceholder(node, false);
    if (ok) {
        node->setData(0, kRoleState, kLoaded);
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        if (node != network_ && node != computer_) {
            node->sortChildren(0, Qt::AscendingOrder);
        }
        Watch(node);
    } else {
        // The folder could not be listed (gone, no permission, or no answer in time): a node
        // opened for the first time stays closed and keeps its expand button, so the user
        // can try again; a node listed before keeps what it showed.
        if (!IsLoaded(node)) {
            node->setExpanded(false);
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
    emit ChildrenLoaded(node, ok);
}

void TFolderTree::RefreshNode(QTreeWidgetItem* node) {
    TFolderKind kind = NodeKind(node);
    if (kind == fkComputer || kind == fkNetwork || kind == fkServer) {
        RefreshMounts(true);
        return;
    }
    if (kind == fkFolder || kind == fkDesktop) {
        StartListing(node);
    }
}

void TFolderTree::Watch(QTreeWidgetItem* node) {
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
        QTreeWidgetItem* node = FindNode(path, false);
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

void TFolderTree::OnDoubleClicked(QTreeWidgetItem* node) {
    if (NodeKind(node) != fkFolder) {
        return;
    }
    QString path = NodePath(node);
    if (path.size() < 2 || path.startsWith(QLatin1String("//"))) {
        if (node->childCount() == 0) {
            node->setData(0, kRoleState, kUnloaded);
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        return;
    }
    std::optional<bool> exists = FolderExistsWithin(ToLocal(path), env_.listingTimeout);
    if (exists.has_value() && !*exists && node->parent() != nullptr) {
        RefreshNode(node->parent());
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
    QHash<QString, QTreeWidgetItem*> existing;
    while (computer_->childCount() > 0) {
        QTreeWidgetItem* child = computer_->takeChild(0);
        existing.insert(NodePath(child), child);
    }
    for (const MountEntry& mount : mounts_.volumes) {
        QString path = FromLocal(mount.mountPoint);
        if (QTreeWidgetItem* kept = existing.take(path)) {
            computer_->addChild(kept);
            ResetLoading(kept);
            continue;
        }
        QString name = path == QLatin1String("/") ? TranslateQ("Dateisystem") : path;
        QTreeWidgetItem* volume = AddNode(computer_, fkFolder, path, name, true, true);
        volume->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    }
    qDeleteAll(existing);
    computer_->setData(0, kRoleState, kLoaded);
}

void TFolderTree::FillNetwork() {
    if (network_ == nullptr) {
        return;
    }
    qDeleteAll(network_->takeChildren());
    for (const NetworkServer& server : mounts_.servers) {
        QString name = FromLocal(server.name);
        QTreeWidgetItem* serverNode = AddNode(network_, fkServer, QStringLiteral("//") + name, name,
                                              false, !server.shares.empty());
        for (const NetworkShare& share : server.shares) {
            AddNode(serverNode, fkFolder, FromLocal(share.mountPoint), FromLocal(share.share), true,
                    true);
        }
        serverNode->setData(0, kRoleState, kLoaded);
    }
    network_->setData(0, kRoleState, kLoaded);
    network_->setChildIndicatorPolicy(mounts_.servers.empty()
                                          ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                          : QTreeWidgetItem::ShowIndicator);
}

// ---- Finding and selecting paths --------------------------------------------------------

QTreeWidgetItem* TFolderTree::FindNode(const QString& rawPath, bool load) {
    if (!active_ || !rawPath.startsWith(QLatin1Char('/'))) {
        return nullptr;
    }
    QString path = rawPath;
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }

    QTreeWidgetItem* current = nullptr;
    QString rest;
    if (path.startsWith(QLatin1String("//"))) {
        // A network path: the network node, the server, the share, then its folders.
        if (network_ == nullptr) {
            return nullptr;
        }
        QStringList parts = path.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        current = network_;
        if (parts.isEmpty()) {
            return current;
        }
        QTreeWidgetItem* server = nullptr;
        for (int i = 0; i < network_->childCount(); ++i) {
            if (DisplayName(network_->child(i)) == parts.front()) {
                server = network_->child(i);
            }
        }
        if (server == nullptr) {
            return current;
        }
        current = server;
        parts.removeFirst();
        if (parts.isEmpty()) {
            return current;
        }
        for (int i = 0; i < server->childCount(); ++i) {
            QString share = DisplayName(server->child(i));
            if (share == parts.front() || share == QLatin1Char('/') + parts.front()) {
                current = server->child(i);
            }
        }
        if (current == server) {
            return current;
        }
        parts.removeFirst();
        rest = parts.join(QLatin1Char('/'));
    } else if (!env_.desktopPath.isEmpty() && IsInside(path, env_.desktopPath) &&
               desktop_ != nullptr) {
        current = desktop_;
        rest = path.mid(env_.desktopPath.size());
    } else if (computer_ != nullptr) {
        // The volume with the longest mount point that holds the path.
        int best = -1;
        for (int i = 0; i < computer_->childCount(); ++i) {
            QString point = NodePath(computer_->child(i));
            if (IsInside(path, point) &&
                (best < 0 || point.size() > NodePath(computer_->child(best)).size())) {
                best = i;
            }
        }
        if (best < 0) {
            return nullptr;
        }
        current = computer_->child(best);
        rest = path.mid(NodePath(current) == QLatin1String("/") ? 0 : NodePath(current).size());
    }
    if (current == nullptr) {
        return nullptr;
    }

    const QStringList components = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        if (!IsLoaded(current)) {
            if (!load || !ListNow(current)) {
                break;
            }
        }
        QString wanted = Joined(NodePath(current), component);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount() && next == nullptr; ++i) {
            QTreeWidgetItem* child = current->child(i);
            if (NodeKind(child) == fkFolder && NodePath(child) == wanted) {
                next = child;
            }
        }
        if (next == nullptr) {
            break;
        }
        current = next;
    }
    return current;
}

QTreeWidgetItem* TFolderTree::SelectPath(const QString& path) {
    QTreeWidgetItem* node = FindNode(path, true);
    setCurrentItem(node);
    if (node == nullptr) {
        clearSelection();
        return nullptr;
    }
    for (QTreeWidgetItem* up = node->parent(); up != nullptr; up = up->parent()) {
        up->setExpanded(true);
    }
    scrollToItem(node, QAbstractItemView::PositionAtCenter);
    QString nodePath = NodePath(node);
    if (NodeKind(node) == fkFolder && nodePath.size() > 1) {
        std::optional<bool> exists = FolderExistsWithin(ToLocal(nodePath), env_.listingTimeout);
        if (exists.has_value() && !*exists) {
            // The folder vanished since it was listed: refresh its parent, select nothing.
            if (node->parent() != nullptr) {
                RefreshNode(node->parent());
            }
            setCurrentItem(nullptr);
            clearSelection();
            return nullptr;
        }
    }
    return node;
}

}  // namespace scopra
