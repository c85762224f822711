#include "util/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "util/errno_text.h"
#include "util/file_attributes.h"

namespace scopra {
namespace {

constexpr std::string_view kTempPrefix = ".scopra-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempRandomLength = 6;

void SetError(std::string* error, const std::string& what, int code) {
    if (error != nullptr)
        *error = what + ": " + ErrnoText(code);
}

// The folder part of `path` with its trailing "/" ("" for a bare name: the current folder).
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's file-creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Stale temporary files are looked for at most once a minute per folder: a folder of some
// thousand protocols need not be listed again for every protocol of an export run.
bool CleanupDue(const std::string& folder) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::chrono::steady_clock::time_point> lastCleanup;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex);
    auto [entry, added] = lastCleanup.try_emplace(folder, now);
    if (!added && now - entry->second < std::chrono::minutes(1))
        return false;
    entry->second = now;
    return true;
}

}  // namespace

bool IsSuiteTempName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempRandomLength + kTempSuffix.size() ||
        !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return false;
    for (char c : name.substr(kTempPrefix.size(), kTempRandomLength)) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

int RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds minimumAge) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return 0;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsSuiteTempName(entry->d_name))
            continue;
        struct stat info {};
        // Only the caller's own regular files: a link is never followed, and a file of
        // another user is theirs to clean up.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (now - info.st_mtime < minimumAge.count())
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool MayChangeFile(const std::string& path, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Fail(std::string* error, const std::string& what, int code) {
    Discard();
    SetError(error, what, code);
    return false;
}

bool AtomicFile::Create(const std::string& path, std::string* error) {
    Discard();
    target_ = path;
    folder_ = FolderOf(path);
    if (NameOf(path).empty()) {
        SetError(error, "cannot write " + path, EISDIR);
        return false;
    }
    if (CleanupDue(folder_))
        RemoveStaleTempFiles(folder_);

    temp_ = folder_ + std::string(kTempPrefix) + std::string(kTempRandomLength, 'X') +
            std::string(kTempSuffix);
    fd_ = ::mkostemps(temp_.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
        int code = errno;
        temp_.clear();
        SetError(error, "cannot create a temporary file beside " + path, code);
        return false;
    }
    writeError_ = 0;
    // mkostemps makes the file private (0600); a new file gets what any new file would get.
    if (::fchmod(fd_, 0666 & ~CurrentUmask()) != 0)
        return Fail(error, "cannot set the permissions of " + temp_, errno);
    return true;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0 && writeError_ == 0)
        writeError_ = EBADF;
    while (writeError_ == 0 && !bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writeError_ = n == 0 ? EIO : errno;
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return writeError_ == 0;
}

bool AtomicFile::TakeOwnerAndMode(const struct stat& from, bool ownerRequired, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "no temporary file", EBADF);
        return false;
    }
    struct stat own {};
    if (::fstat(fd_, &own) != 0)
        return Fail(error, "cannot examine " + temp_, errno);
    if ((own.st_uid != from.st_uid || own.st_gid != from.st_gid) &&
        ::fchown(fd_, from.st_uid, from.st_gid) != 0 && ownerRequired)
        return Fail(error, "cannot give the new file the owner and group of " + target_, errno);
    // After the owner: changing it clears the set-user and set-group bits.
    if (::fchmod(fd_, from.st_mode & 07777) != 0)
        return Fail(error, "cannot set the permissions of " + temp_, errno);
    return true;
}

bool AtomicFile::TakeAttributes(int from, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "no temporary file", EBADF);
        return false;
    }
    struct stat source {};
    if (::fstat(from, &source) != 0)
        return Fail(error, "cannot examine " + target_, errno);
    std::string reason;
    if (!CopyAclAndAttributes(from, fd_, &reason)) {
        Discard();
        if (error != nullptr)
            *error = "cannot give the new file what " + target_ + " carries: " + reason;
        return false;
    }
    // Setting an ACL may clear the set-group-ID bit; the bits are to stay as they were. With
    // an ACL the group bits are its mask, which the ACL just set to the same value.
    struct stat own {};
    if (::fstat(fd_, &own) != 0)
        return Fail(error, "cannot examine " + temp_, errno);
    if ((own.st_mode & 07777) != (source.st_mode & 07777) &&
        ::fchmod(fd_, source.st_mode & 07777) != 0)
        return Fail(error, "cannot set the permissions of " + temp_, errno);
    return true;
}

bool AtomicFile::Finish(bool flushToDisk, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "no temporary file", EBADF);
        return false;
    }
    if (writeError_ != 0)
        return Fail(error, "cannot write " + target_, writeError_);
    if (flushToDisk && ::fsync(fd_) != 0)
        return Fail(error, "cannot write " + target_, errno);
    int fd = fd_;
    fd_ = -1;
    // A late write error (a full disk on a network file system) shows at the close; the
    // descriptor is gone whatever close returns.
    if (::close(fd) != 0)
        return Fail(error, "cannot write " + target_, errno);
    return true;
}

bool AtomicFile::RenameOver(bool flushToDisk, std::string* error) {
    if (temp_.empty() || fd_ >= 0) {
        SetError(error, "no finished temporary file", EBADF);
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(error, "cannot replace " + target_, errno);
    temp_.clear();
    if (flushToDisk)
        SyncFolder(folder_);
    return true;
}

bool AtomicFile::RenameAsNew(bool flushToDisk, std::string* error, bool* existed) {
    if (existed != nullptr)
        *existed = false;
    if (temp_.empty() || fd_ >= 0) {
        SetError(error, "no finished temporary file", EBADF);
        return false;
    }
    int result = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without that kind of rename: a hard link does not replace either.
        result = ::link(temp_.c_str(), target_.c_str());
        if (result == 0)
            ::unlink(temp_.c_str());
    }
    if (result != 0) {
        if (existed != nullptr)
            *existed = errno == EEXIST;
        return Fail(error, "cannot create " + target_, errno);
    }
    temp_.clear();
    if (flushToDisk)
        SyncFolder(folder_);
    return true;
}

bool AtomicFile::Commit(bool flushToDisk, std::string* error) {
    return Finish(flushToDisk, error) && RenameOver(flushToDisk, error);
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool AtomicFile::CreateToReplace(const std::string& path, std::string* error) {
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        SetError(error, "cannot examine " + path, errno);
        return false;
    }
    // A symlink is replaced like a missing file: what it points to stays untouched.
    const bool replacesFile = exists && S_ISREG(old.st_mode);
    if (exists && !replacesFile && !S_ISLNK(old.st_mode)) {
        SetError(error, "cannot write " + path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    if (replacesFile && !MayChangeFile(path, old)) {
        SetError(error, "cannot replace " + path, EACCES);
        return false;
    }

    if (!Create(path, error))
        return false;
    if (!replacesFile)
        return true;
    if (!TakeOwnerAndMode(old, /*ownerRequired=*/false, error))
        return false;
    // What the old file carries besides its mode is read through a descriptor of it (without
    // following a link that replaced it meanwhile, and without waiting on anything but a
    // regular file). A file the caller may write but not read is opened for writing only.
    int from = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0 && errno == EACCES)
        from = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0)
        return Fail(error, "cannot open " + path, errno);
    struct stat opened {};
    const bool same =
        ::fstat(from, &opened) == 0 && opened.st_dev == old.st_dev && opened.st_ino == old.st_ino;
    const bool taken = same && TakeAttributes(from, error);
    ::close(from);
    if (!same)
        return Fail(error, "cannot replace " + path + " (it was replaced meanwhile)", EBUSY);
    return taken;
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                        const SaveOptions& options) {
    AtomicFile file;
    if (!file.CreateToReplace(path, error))
        return false;
    file.Write(bytes);
    return file.Commit(options.flushToDisk, error);
}

}  // namespace scopra
