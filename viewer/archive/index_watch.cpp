#include "archive/index_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <set>

#include "selection/candidates.h"
#include "util/regular_file.h"

namespace scopra {
namespace {

// File systems whose changes made elsewhere inotify does not see.
bool IsNetworkFileSystem(const std::string& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0)
        return true;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x6969UL:      // NFS
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x517BUL:      // SMB
        case 0x65735546UL:  // FUSE (sshfs and the like)
        case 0x01021997UL:  // 9P
            return true;
        default:
            return false;
    }
}

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Quiet time after the last change before an update: folder times younger than a few
// seconds are not kept as fresh anyway.
constexpr std::chrono::milliseconds kSettle{2500};

class Watches {
  public:
    Watches() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }

    // Watches every folder of the tree; false when the kernel refuses one (watch limit).
    bool Cover(const std::string& dataDir) {
        if (!Add(dataDir))
            return false;
        for (const std::string& year : ListEntries(dataDir, EntryKind::Folders)) {
            const std::string yearPath = dataDir + year + '/';
            if (!Add(yearPath))
                return false;
            for (const std::string& day : ListEntries(yearPath, EntryKind::Folders)) {
                const std::string dayPath = yearPath + day + '/';
                if (!Add(dayPath))
                    return false;
                for (const std::string& component : ListEntries(dayPath, EntryKind::Folders)) {
                    if (!Add(dayPath + component + '/'))
                        return false;
                }
            }
        }
        return true;
    }

    // Reads what is waiting; folders where a file was written in place go to `written`.
    bool Drain(std::set<std::string>& written) {
        alignas(inotify_event) char buffer[16384];
        bool any = false;
        for (;;) {
            const ssize_t got = ::read(fd_.get(), buffer, sizeof buffer);
            if (got <= 0)
                return any;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                any = true;
                auto folder = paths_.find(event->wd);
                if ((event->mask & IN_CLOSE_WRITE) != 0 && folder != paths_.end())
                    written.insert(folder->second);
                if ((event->mask & IN_IGNORED) != 0 && folder != paths_.end())
                    paths_.erase(folder);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    bool Add(const std::string& path) {
        const int wd = ::inotify_add_watch(fd_.get(), path.c_str(), kFolderEvents);
        if (wd < 0)
            return errno == ENOENT || errno == ENOTDIR;  // gone meanwhile
        paths_[wd] = path;
        return true;
    }

    FileDescriptor fd_;
    std::map<int, std::string> paths_;
};

}  // namespace

void WatchArchive(const std::string& dataDirectory, IndexStore& store, UpdateOptions update,
                  const WatchOptions& options) {
    const std::string dataDir = WithTrailingSeparator(dataDirectory);
    const auto stopped = [&] { return options.stop && options.stop(); };
    update.stop = options.stop;
    std::optional<Watches> watches;
    if (!IsNetworkFileSystem(dataDir))
        watches.emplace();
    while (!stopped()) {
        const UpdateReport report = UpdateIndex(dataDir, store, update);
        update.rescanFolders.clear();
        if (watches && watches->valid() && !watches->Cover(dataDir))
            watches.reset();  // beyond the watch limit: rescans at the interval
        const bool inotify = watches && watches->valid();
        if (options.updated)
            options.updated(report, inotify ? "inotify" : "interval");
        if (report.stopped)
            break;

        // Wait for a change (or the interval), then for the changes to settle. What the
        // update just read may have been too young to be kept as fresh: once it has settled,
        // one more update (which reads nothing again) keeps it.
        const bool unsettled = report.unsettled > 0;
        const auto start = std::chrono::steady_clock::now();
        auto lastChange = std::chrono::steady_clock::time_point{};
        while (!stopped()) {
            const auto now = std::chrono::steady_clock::now();
            if (!inotify && now - start >= options.interval)
                break;
            if (inotify && unsettled && now - start >= kSettle)
                break;
            if (inotify && lastChange != std::chrono::steady_clock::time_point{} &&
                now - lastChange >= kSettle)
                break;
            pollfd waiting{inotify ? watches->fd() : -1, POLLIN, 0};
            if (::poll(&waiting, 1, 250) > 0 && watches->Drain(update.rescanFolders))
                lastChange = std::chrono::steady_clock::now();
        }
    }
}

}  // namespace scopra
