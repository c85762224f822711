// Only one instance of the viewer runs at a time per user: an exclusive flock on a lock file
// named "Tarvex" in a folder that only the user can enter. The lock is held for the life of
// the process and released by the system when the process ends, also when it crashes. The
// name is the product family's, so any program of the family holding it blocks a start.
// Qt-free.
#pragma once

#include <string>

namespace scopra {

class SingleInstanceLock {
  public:
    explicit SingleInstanceLock(std::string lockFile = DefaultLockFile());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object now holds the lock; false when another holder has it. When the
    // lock file cannot be created at all, the start is allowed (true): a missing runtime
    // folder must not keep the program from running.
    bool TryAcquire();
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // "Tarvex" in the first private folder of: $XDG_RUNTIME_DIR; "Tarvex-<uid>" in $TMPDIR
    // (else /tmp), created when missing; "Tarvex" in $XDG_CACHE_HOME (else ~/.cache), created
    // when missing. Empty when none of them is private.
    static std::string DefaultLockFile();

  private:
    std::string path_;
    int fd_ = -1;
};

// True when `folder` is a directory (not a symlink) owned by the effective user that neither
// group nor others may enter. With `create`, a missing folder is made with mode 0700 first.
bool IsPrivateFolder(const std::string& folder, bool create);

}  // namespace scopra
