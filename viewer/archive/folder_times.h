// Modification times as the index compares them: nanoseconds since the epoch.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace scopra {

inline int64_t FileTime(const struct stat& info) {
    return int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The time of the folder at `path` (links followed); kNotFresh when it is no folder or cannot
// be looked at.
int64_t FolderTime(const std::string& path);
// The same for `name` in the open folder `directory` (-1: nothing, kNotFresh).
int64_t FolderTimeAt(int directory, const std::string& name);

}  // namespace scopra
