#include "selection/folder_tree_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <system_error>
#include <thread>

namespace scopra {
namespace {

using Clock = std::chrono::steady_clock;

// Looking into every child for subfolders costs one more folder read each; after this budget
// the remaining children keep their expand button until they are opened.
constexpr std::chrono::milliseconds kProbeBudget{300};

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the entry `name` of the open folder is a folder (following links); `isLink` tells
// whether it is a symbolic link.
bool EntryIsFolder(const std::string& folder, const dirent* entry, bool* isLink) {
    *isLink = entry->d_type == DT_LNK;
    if (entry->d_type == DT_DIR) {
        return true;
    }
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
        return false;
    }
    std::string full = folder + "/" + entry->d_name;
    struct stat info {};
    if (entry->d_type == DT_UNKNOWN && lstat(full.c_str(), &info) == 0) {
        *isLink = S_ISLNK(info.st_mode);
    }
    return stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HasSubfolder(const std::string& path) {
    DirHandle dir(opendir(path.c_str()));
    if (!dir) {
        return false;
    }
    while (const dirent* entry = readdir(dir.get())) {
        if (IsDotEntry(entry->d_name)) {
            continue;
        }
        bool isLink = false;
        if (EntryIsFolder(path, entry, &isLink)) {
            return true;
        }
    }
    return false;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() != '/' ? folder + "/" + name : folder + name;
}

}  // namespace

std::optional<std::vector<SubfolderEntry>> ListSubfolders(const std::string& path) {
    DirHandle dir(opendir(path.c_str()));
    if (!dir) {
        return std::nullopt;
    }
    std::string folder =
        path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    if (folder == "/") {
        folder.clear();
    }
    std::vector<SubfolderEntry> entries;
    while (const dirent* entry = readdir(dir.get())) {
        if (IsDotEntry(entry->d_name)) {
            continue;
        }
        bool isLink = false;
        if (EntryIsFolder(folder.empty() ? std::string() : folder, entry, &isLink)) {
            entries.push_back({entry->d_name, true, isLink});
        }
    }
    const Clock::time_point deadline = Clock::now() + kProbeBudget;
    for (SubfolderEntry& entry : entries) {
        if (Clock::now() > deadline) {
            break;
        }
        entry.hasSubfolders = HasSubfolder(Joined(folder.empty() ? "/" : folder, entry.name));
    }
    return entries;
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<bool> FolderExistsWithin(const std::string& path, std::chrono::milliseconds timeout) {
    struct Check {
        std::mutex mutex;
        std::condition_variable cv;
        std::optional<bool> exists;
    };
    auto check = std::make_shared<Check>();
    try {
        std::thread([check, path] {
            bool exists = FolderExists(path);
            std::lock_guard lock(check->mutex);
            check->exists = exists;
            check->cv.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock lock(check->mutex);
    check->cv.wait_for(lock, timeout, [&] { return check->exists.has_value(); });
    return check->exists;
}

std::shared_ptr<FolderListingJob> FolderListingJob::Start(std::string path, FolderLister lister,
                                                          std::function<void()> done) {
    std::shared_ptr<FolderListingJob> job(new FolderListingJob(std::move(path)));
    auto finish = [job, done = std::move(done)](std::optional<std::vector<SubfolderEntry>> result) {
        job->Finish(std::move(result));
        if (done) {
            done();
        }
    };
    // Detached on purpose: a listing stuck on a dead mount must not hold up anyone, not even
    // the end of the program. The thread owns a share of the job and its callback, nothing else.
    try {
        std::thread([job, finish, lister = std::move(lister)] {
            finish(lister ? lister(job->path_) : std::nullopt);
        }).detach();
    } catch (const std::system_error&) {
        finish(std::nullopt);  // no thread to be had: the listing fails like any other
    }
    return job;
}

void FolderListingJob::Finish(std::optional<std::vector<SubfolderEntry>> result) {
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        done_ = true;
    }
    cv_.notify_all();
}

bool FolderListingJob::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [this] { return done_; });
}

bool FolderListingJob::Done() {
    std::lock_guard lock(mutex_);
    return done_;
}

std::optional<std::vector<SubfolderEntry>> FolderListingJob::Result() {
    std::lock_guard lock(mutex_);
    return result_;
}

}  // namespace scopra
