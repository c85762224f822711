// Listing the subfolders of a folder on a worker thread, so that a slow or vanished mount
// can never freeze the caller: the caller is told when the listing is done, or waits at most
// as long as it chooses, and a listing that hangs is simply abandoned (its thread ends
// whenever the system call returns). Qt-free.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scopra {

struct SubfolderEntry {
    std::string name;           // the name inside the folder
    bool hasSubfolders = true;  // false only when it was seen to have none
    bool isLink = false;        // a symbolic link to a folder
    bool operator==(const SubfolderEntry&) const = default;
};

// The subfolders of `path` (hidden ones included, "." and ".." left out) in directory order;
// no value when the folder cannot be listed. Runs on the calling thread.
std::optional<std::vector<SubfolderEntry>> ListSubfolders(const std::string& path);

// True when `path` names an existing folder (following links).
bool FolderExists(const std::string& path);
// FolderExists on a worker thread; no value when the answer did not come within `timeout`.
std::optional<bool> FolderExistsWithin(const std::string& path, std::chrono::milliseconds timeout);

// How a folder is listed (ListSubfolders; tests put slow or failing listers in its place).
using FolderLister = std::function<std::optional<std::vector<SubfolderEntry>>(const std::string&)>;

class FolderListingJob {
  public:
    // Starts listing `path` on a thread of its own. `done`, when given, is called once the
    // result is in, on the listing's thread (or on the caller's when no thread could be had).
    static std::shared_ptr<FolderListingJob> Start(std::string path,
                                                   FolderLister lister = ListSubfolders,
                                                   std::function<void()> done = {});

    // Waits at most `timeout` for the result; true when the listing has finished.
    bool WaitFor(std::chrono::milliseconds timeout);
    bool Done();
    // The result once done: the entries, or no value when the folder could not be listed.
    std::optional<std::vector<SubfolderEntry>> Result();
    const std::string& Path() const { return path_; }

  private:
    explicit FolderListingJob(std::string path) : path_(std::move(path)) {}
    void Finish(std::optional<std::vector<SubfolderEntry>> result);

    std::string path_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::optional<std::vector<SubfolderEntry>> result_;
};

}  // namespace scopra
