#include "util/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "util/atomic_file.h"
#include "util/errno_text.h"
#include "util/write_back_rule.h"

namespace scopra {
namespace {

void SetError(std::string* error, const std::string& what, int code) {
    if (error != nullptr)
        *error = what + ": " + ErrnoText(code);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for the exclusive lock on `fd` until `deadline`; false with errno set otherwise.
bool LockExclusive(int fd, std::chrono::steady_clock::time_point deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// Files replaced while this process waits for the lock: each replacement costs one more
// round, and a path that keeps changing this often is given up.
constexpr int kMaxRounds = 1000;

}  // namespace

std::optional<LockedFile> LockedFile::Open(const std::string& path, std::string* error,
                                           std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (int round = 0; round < kMaxRounds; ++round) {
        // Non-blocking, so that a FIFO at the path cannot stop the open; the type is checked
        // on the open descriptor.
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            const int code = errno;
            if (code == ELOOP && error != nullptr)
                *error = "not changed: " + path + ": a symbolic link";
            else
                SetError(error, "cannot open " + path + " for writing", code);
            return std::nullopt;
        }
        LockedFile file(path, fd);
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            SetError(error, "cannot examine " + path, errno);
            return std::nullopt;
        }
        // The same rule the host asks before it passes a protocol to a plug-in.
        if (std::optional<std::string> refusal = WriteBackRefusal(path, info)) {
            if (error != nullptr)
                *error = "not changed: " + path + ": " + *refusal;
            return std::nullopt;
        }
        if (!LockExclusive(fd, deadline)) {
            SetError(error, "cannot lock " + path, errno);
            return std::nullopt;
        }
        // Another process may have replaced the file while this one waited: then the lock is
        // on a file that no longer has a name, and the new file at the path is locked next.
        struct stat atPath {};
        if (::lstat(path.c_str(), &atPath) != 0) {
            SetError(error, "cannot open " + path, errno);
            return std::nullopt;
        }
        if (SameFile(atPath, info))
            return file;
    }
    SetError(error, "cannot lock " + path + " (it keeps being replaced)", EBUSY);
    return std::nullopt;
}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

LockedFile::~LockedFile() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> LockedFile::Read(std::string* error) const {
    std::string bytes;
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetError(error, "cannot read " + path_, errno);
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
        offset += n;
    }
}

bool LockedFile::StillAtPath(std::string* error) const {
    struct stat locked {};
    struct stat atPath {};
    if (::fstat(fd_, &locked) != 0) {
        SetError(error, "cannot examine " + path_, errno);
        return false;
    }
    if (::lstat(path_.c_str(), &atPath) != 0) {
        SetError(error, "not changed: " + path_ + " was removed", errno);
        return false;
    }
    if (!SameFile(locked, atPath)) {
        SetError(error, "not changed: " + path_ + " was replaced", ESTALE);
        return false;
    }
    return true;
}

bool LockedFile::Replace(std::string_view bytes, std::string* error, bool flushToDisk) {
    if (fd_ < 0) {
        SetError(error, "not open: " + path_, EBADF);
        return false;
    }
    // The permissions as they are now (they may have changed since the file was opened).
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        SetError(error, "cannot examine " + path_, errno);
        return false;
    }
    AtomicFile file;
    if (!file.Create(path_, error) || !file.TakeOwnerAndMode(info, /*ownerRequired=*/true, error) ||
        !file.TakeAttributes(fd_, error))
        return false;
    file.Write(bytes);
    if (!file.Finish(flushToDisk, error))
        return false;
    // The last look before the rename: a file deleted meanwhile must not come back.
    if (!StillAtPath(error))
        return false;
    return file.RenameOver(flushToDisk, error);
}

bool UpdateFile(const std::string& path, const FileChange& change, std::string* error,
                bool flushToDisk) {
    for (int round = 0; round < kMaxRounds; ++round) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) {
            std::optional<LockedFile> locked = LockedFile::Open(path, error);
            if (!locked)
                return false;
            std::optional<std::string> old = locked->Read(error);
            if (!old)
                return false;
            std::optional<std::string> changed = change(old);
            return !changed || locked->Replace(*changed, error, flushToDisk);
        }
        std::optional<std::string> created = change(std::nullopt);
        if (!created)
            return true;
        AtomicFile file;
        if (!file.Create(path, error))
            return false;
        file.Write(*created);
        if (!file.Finish(flushToDisk, error))
            return false;
        bool existed = false;
        if (file.RenameAsNew(flushToDisk, error, &existed))
            return true;
        if (!existed)
            return false;
        // Another process created the file at the same moment: change that one instead.
    }
    SetError(error, "cannot write " + path, EBUSY);
    return false;
}

}  // namespace scopra
