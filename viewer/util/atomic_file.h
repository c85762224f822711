// Writing a file so that a failure never leaves a half-written one: the bytes go to a
// temporary file in the same folder, every write, the flush and the close are checked, and
// only then is the temporary file renamed over the path. Whoever reads the path sees the old
// file or the new one, never a mixture; a failure is reported and leaves no partial file.
//
// Temporary files are named ".scopra-XXXXXX.tmp": hidden, short (so that any file name a
// folder can hold can also be replaced) and never ending in ".txt", so that no protocol list
// ever shows one. Those left behind by a process that was killed are removed by the next
// write into the same folder once they are a few minutes old.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>

namespace scopra {

// True for a name of the form ".scopra-XXXXXX.tmp" (six letters or digits).
bool IsSuiteTempName(std::string_view name);

// Removes the caller's own regular files of the form ".scopra-XXXXXX.tmp" in `folder` whose
// last change lies at least `minimumAge` back. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder,
                         std::chrono::seconds minimumAge = std::chrono::minutes(5));

// A new file under construction beside the path it will replace. The temporary file is
// removed again unless Commit (or Finish and RenameOver) succeeded, also when the object is
// destroyed on the way.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file in the folder of `path` (with the permissions of a new file,
    // 0666 less the umask). Stale temporary files of the suite in that folder are removed
    // first (at most once a minute per folder and process).
    bool Create(const std::string& path, std::string* error = nullptr);
    // Create for a file that is to replace whatever is at `path`, with the rules of
    // SaveFileAtomically: a symlink there is replaced, not followed; an existing regular file
    // only when the caller may change it (its permission bits, ACL and extended attributes,
    // and where the caller may set them its owner and group, go to the new file); anything
    // else is refused. For writers
    // that stream into Descriptor() rather than hand over all bytes at once.
    bool CreateToReplace(const std::string& path, std::string* error = nullptr);

    // Appends `bytes`. A failure sticks: later writes do nothing and Finish fails with the
    // reason of the first failure (a full disk shows here or at the latest at Finish).
    bool Write(std::string_view bytes);

    // The new file takes this owner, group and permission bits. With `ownerRequired` a
    // failure to set the owner or group fails (and the file must then not replace the old
    // one); without, owner and group are kept where the caller may set them.
    bool TakeOwnerAndMode(const struct stat& from, bool ownerRequired,
                          std::string* error = nullptr);

    // The new file takes the POSIX ACL and the extended attributes of the open file `from`
    // (any descriptor of it), after TakeOwnerAndMode: an ACL that cannot be kept fails (the
    // group would otherwise get what the ACL mask allowed), and so does an attribute of the
    // user namespace; attributes of other namespaces that the caller may not set are left
    // out. The permission bits stay those of `from`.
    bool TakeAttributes(int from, std::string* error = nullptr);

    // Flushes the file to the disk (with `flushToDisk`) and closes it; every step checked.
    bool Finish(bool flushToDisk, std::string* error = nullptr);
    // Renames the finished file over the path given to Create (a symlink there is replaced,
    // not followed); with `flushToDisk` the folder is flushed too, so that the rename lasts.
    bool RenameOver(bool flushToDisk, std::string* error = nullptr);
    // Like RenameOver, but only when nothing exists at the path; when something does, the
    // temporary file is removed, false is returned and `existed` set.
    bool RenameAsNew(bool flushToDisk, std::string* error = nullptr, bool* existed = nullptr);
    // Finish and RenameOver.
    bool Commit(bool flushToDisk, std::string* error = nullptr);

    // Removes the temporary file (nothing happens after a successful commit).
    void Discard();

    // The open temporary file (-1 when none), for writers that need the descriptor itself.
    int Descriptor() const { return fd_; }
    const std::string& TempPath() const { return temp_; }
    const std::string& TargetPath() const { return target_; }

  private:
    bool Fail(std::string* error, const std::string& what, int code);

    std::string target_;
    std::string folder_;
    std::string temp_;
    int fd_ = -1;
    int writeError_ = 0;  // errno of the first failed write
};

struct SaveOptions {
    // Flush the file and its folder to the disk. Output that can always be made again (an
    // export) may leave that to the system.
    bool flushToDisk = true;
};

// Writes `bytes` as the file at `path`, through an AtomicFile. A symlink at the path is
// replaced by the new file, never written through. An existing regular file is replaced only
// when the caller may write it (its permissions, and at least one of its write bits set); the
// new file keeps its permission bits, ACL and extended attributes and, where the caller may set
// them, its owner and group.
// A new file gets 0666 less the umask. On any failure the old file stays as it was and false
// is returned with the reason in `error`.
bool SaveFileAtomically(const std::string& path, std::string_view bytes,
                        std::string* error = nullptr, const SaveOptions& options = {});

// Whether the caller may change the existing file `info` describes at `path`: it is writable
// for the caller and not write-protected by its mode (none of its write bits set; this holds
// for the superuser too).
bool MayChangeFile(const std::string& path, const struct stat& info);

}  // namespace scopra
