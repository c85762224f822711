#include "frame/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace scopra {
namespace {

constexpr std::string_view kLockName = "Tarvex";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Only absolute folders count: a relative one would depend on the current directory.
bool Usable(const std::string& folder) {
    return !folder.empty() && folder.front() == '/';
}

}  // namespace

bool IsPrivateFolder(const std::string& folder, bool create) {
    if (!Usable(folder)) {
        return false;
    }
    if (create && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // lstat: a symlink is refused even when it points to a folder of ours.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    return info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string SingleInstanceLock::DefaultLockFile() {
    // The session's runtime folder is private by definition; checked all the same.
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime, false)) {
        return runtime + '/' + std::string(kLockName);
    }
    // A folder of the user's own below the temporary folder that all users share. Another
    // user may have made that name first (to keep this user from starting): then it is
    // refused and the cache folder in the home folder takes its place.
    std::string temp = Environment("TMPDIR");
    if (!Usable(temp)) {
        temp = "/tmp";
    }
    const std::string own = temp + '/' + std::string(kLockName) + '-' + std::to_string(geteuid());
    if (IsPrivateFolder(own, true)) {
        return own + '/' + std::string(kLockName);
    }
    std::string cache = Environment("XDG_CACHE_HOME");
    if (!Usable(cache)) {
        const std::string home = Environment("HOME");
        if (!Usable(home)) {
            return {};
        }
        cache = home + "/.cache";
    }
    mkdir(cache.c_str(), 0700);  // as any program of the desktop would make it
    const std::string cached = cache + '/' + std::string(kLockName);
    if (IsPrivateFolder(cached, true)) {
        return cached + '/' + std::string(kLockName);
    }
    return {};
}

SingleInstanceLock::SingleInstanceLock(std::string lockFile) : path_(std::move(lockFile)) {}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        close(fd_);  // releases the lock; the file stays for the next start
    }
}

bool SingleInstanceLock::TryAcquire() {
    if (fd_ >= 0) {
        return true;
    }
    if (path_.empty()) {
        return true;  // no private folder: run without the lock rather than not at all
    }
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return true;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    fd_ = fd;
    return true;
}

}  // namespace scopra
