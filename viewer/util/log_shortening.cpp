#include "util/log_shortening.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "util/errno_text.h"
#include "util/file_lock.h"

namespace scopra {
namespace {

using Clock = std::chrono::steady_clock;

void SetError(std::string* error, const std::string& what, int code) {
    if (error != nullptr)
        *error = what + ": " + ErrnoText(code);
}

std::string Rewritten(const LogShortening& rule, std::string_view bytes) {
    return rule.rewrite ? rule.rewrite(bytes) : std::string(bytes);
}

// Whether any other open file description of the file exists (in this process or another),
// asked without a trace: a write lease is granted only on a file nobody else has open, and
// given back at once. `fd` must be open for writing, and the file must have no name any more,
// so that no open can break the lease in the moment it is held. Where leases are not to be
// had (a file system without them, or switched off), the file counts as left alone once its
// size has stayed the same for a moment.
bool NobodyElseHasItOpen(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return true;
    }
    if (errno == EAGAIN || errno == EBUSY)
        return false;
    struct stat before {};
    struct stat after {};
    ::fstat(fd, &before);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::fstat(fd, &after);
    return before.st_size == after.st_size;
}

// The bytes of `fd` from `offset` to its end.
std::optional<std::string> ReadFrom(int fd, off_t offset, std::string* error) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetError(error, "cannot read the replaced file", errno);
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
        offset += n;
    }
}

// Appends `bytes` to the file at `path` in one go, under its lock, so that an entry another
// writer puts down under the lock is not split.
bool AppendToFile(const std::string& path, std::string_view bytes, Clock::time_point deadline,
                  std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot append to " + path, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetError(error, "cannot append to " + path, EINVAL);
        return false;
    }
    // A writer that holds the lock for long does not keep the entries from landing.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetError(error, "cannot append to " + path, n == 0 ? EIO : errno);
            ::close(fd);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (::close(fd) != 0) {
        SetError(error, "cannot append to " + path, errno);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ShortenLogFile(const std::string& path, const LogShortening& rule,
                                          std::string* error, std::chrono::milliseconds settle) {
    std::optional<LockedFile> locked = LockedFile::Open(path, error);
    if (!locked)
        return std::nullopt;
    std::optional<std::string> content = locked->Read(error);
    if (!content)
        return std::nullopt;
    const std::optional<size_t> cut = rule.keepFrom(*content);
    if (!cut)
        return content;
    // The part read is taken up to its last complete entry; an entry that a writer without a
    // lock is still putting down is taken with the rest, once that writer has finished.
    const size_t complete = rule.completeUpTo
                                ? std::min(rule.completeUpTo(*content), content->size())
                                : content->size();
    const size_t taken = std::max(std::min(*cut, content->size()), complete);
    std::string written = Rewritten(rule, std::string_view(*content).substr(*cut, taken - *cut));
    content.reset();
    if (!locked->Replace(written, error))
        return std::nullopt;

    // The path names the new file now. Writers waiting for the lock of the old one may append
    // to it once it is released, as may writers without a lock that opened it before the
    // rename: all of it is carried over once the last of them has let go of the old file.
    const int old = locked->Descriptor();
    ::flock(old, LOCK_UN);
    const auto deadline = Clock::now() + settle;
    auto pause = std::chrono::milliseconds(1);
    while (!NobodyElseHasItOpen(old) && Clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    std::optional<std::string> rest = ReadFrom(old, static_cast<off_t>(taken), error);
    if (!rest)
        return std::nullopt;
    if (!rest->empty()) {
        const std::string carried = Rewritten(rule, *rest);
        if (!AppendToFile(path, carried, deadline + settle, error))
            return std::nullopt;
        written += carried;
    }
    return written;
}

}  // namespace scopra
