// Changing a file in place (read it, change it, write it back) without losing what another
// process writes into it at the same time: the file is locked (flock, exclusive) from before
// the read until after the new file has replaced it. A replaced file is a new file, so a lock
// that was waited for on the old one is stale; the lock is only taken as held once the locked
// file is still the one the path names.
//
// Only files the write-back rule allows are changed (util/write_back_rule.h: not a symlink,
// a regular file the caller may write, one link only, in a folder the caller may write), and
// the new file keeps the owner, group, permission bits, ACL and extended attributes of the
// old one (when the owner or the ACL cannot be kept the file is not replaced).
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scopra {

class LockedFile {
  public:
    // How long Open waits for a lock that another process holds.
    static constexpr std::chrono::milliseconds kDefaultWait = std::chrono::seconds(30);

    // Opens the file at `path` for reading and writing (a symlink is not followed, only a
    // regular file is taken), waits up to `wait` for the exclusive lock and makes sure that
    // the path still names the locked file (if another process has replaced it meanwhile,
    // its replacement is opened and locked instead). No value, with the reason in `error`,
    // when the write-back rule refuses the file (WriteBackRefusal) or the lock is not had in
    // time.
    static std::optional<LockedFile> Open(const std::string& path, std::string* error = nullptr,
                                          std::chrono::milliseconds wait = kDefaultWait);

    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    // Releases the lock.
    ~LockedFile();

    // The whole content, read through the locked descriptor.
    std::optional<std::string> Read(std::string* error = nullptr) const;

    // Replaces the file by `bytes` through an AtomicFile with the locked file's owner, group,
    // permission bits, ACL and extended attributes (AtomicFile::TakeAttributes). The new file takes
    // the path only while the path still names the locked file: a file deleted (or replaced by
    // anything but this lock's holder) in the meantime is not brought back. On any failure the file
    // stays as it was and false is returned. The lock is held until the object is destroyed;
    // afterwards it protects nothing, since the path names the new file.
    bool Replace(std::string_view bytes, std::string* error = nullptr, bool flushToDisk = true);

    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }

  private:
    LockedFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    // Whether the path still names the file behind the locked descriptor.
    bool StillAtPath(std::string* error) const;

    std::string path_;
    int fd_ = -1;
};

// Read, change and write of the file at `path` under the lock. `change` gets the current
// content (no value when the file does not exist yet) and returns the new content, or no
// value to leave the file as it is. A missing file is created, without replacing a file that
// another process creates at the same moment (then that one is changed). False, with the
// reason in `error`, when the file could not be read, locked or written; it then stays as
// it was.
using FileChange = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
bool UpdateFile(const std::string& path, const FileChange& change, std::string* error = nullptr,
                bool flushToDisk = true);

}  // namespace scopra
