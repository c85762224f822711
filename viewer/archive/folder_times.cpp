/*
 * Reads a folder's modification time, by path or relative to an open folder, and returns kNotFresh
 * for anything that is not a folder it can look at.
 */
#include "archive/folder_times.h"

#include "archive/index_store.h"

namespace scopra {

int64_t FolderTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return kNotFresh;
    return FileTime(info);
}

int64_t FolderTimeAt(int directory, const std::string& name) {
    struct stat info {};
    if (directory < 0 || ::fstatat(directory, name.c_str(), &info, 0) != 0 ||
        !S_ISDIR(info.st_mode))
        return kNotFresh;
    return FileTime(info);
}

}  // namespace scopra
