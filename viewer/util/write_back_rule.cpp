#include "util/write_back_rule.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "util/atomic_file.h"
#include "util/errno_text.h"

namespace scopra {
namespace {

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

bool InCallersGroups(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> WriteBackRefusal(const std::string& path, const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return "a symbolic link";
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "write-protected";
    if (!MayChangeFile(path, info))
        return std::string("not writable by the caller (") + ErrnoText(errno) + ")";
    if (info.st_nlink > 1) {
        return std::to_string(info.st_nlink) + " hard links (replacing it would split them)";
    }

    // The new file is made in the same folder and renamed over the old one.
    const std::string folder = FolderOf(path);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return std::string("its folder is not writable (") + ErrnoText(errno) + ")";

    // The new file must keep the owner and the group: only the superuser may give a file away,
    // and an owner may give it only a group of their own.
    const bool superuser = ::geteuid() == 0;
    if (!superuser && info.st_uid != ::geteuid())
        return "owned by another user (its owner could not be kept)";
    const gid_t newGroup = (folderInfo.st_mode & S_ISGID) != 0 ? folderInfo.st_gid : ::getegid();
    if (!superuser && info.st_gid != newGroup && !InCallersGroups(info.st_gid))
        return "its group could not be kept";
    return std::nullopt;
}

std::optional<std::string> WriteBackRefusal(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return ErrnoText(errno);
    return WriteBackRefusal(path, info);
}

}  // namespace scopra
