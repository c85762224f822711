// Building and updating the index from the archive's folders.
//
// A day folder whose modification time is the one the index kept is not listed again (its
// component folders are those the index knows); a component folder whose time is unchanged
// is skipped. In the others, files whose size, modification time or inode changed are read
// again, new ones read, vanished ones removed. A file rewritten in place changes neither
// folder time: `rescanFiles` looks at every file's state as well.
//
// The work is committed in transactions, each atomic: a folder's time is written only in the
// transaction that finishes it, so an update stopped at any point (a signal, kill -9, a lost
// server) leaves an index whose unfinished folders are simply not fresh, and the next update
// goes on from there.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "archive/index_store.h"

namespace scopra {

struct UpdateOptions {
    bool rescanFiles = false;
    // Component folders (full paths ending in "/") whose files are looked at whatever their
    // folder's time: where a file was seen written in place.
    std::set<std::string> rescanFolders;
    // Asked between files; true ends the update after committing what is done.
    std::function<bool()> stop;
    // How far it has come: first the day folders looked at, then the files read (each count
    // from 1 up to its total).
    std::function<void(size_t done, size_t total)> progress;
    // A file that could not be read, with the reason.
    std::function<void(const std::string& path, const std::string& reason)> unreadable;
    size_t filesPerCommit = 2000;
};

struct UpdateReport {
    size_t dayFolders = 0;
    size_t componentFolders = 0;  // listed again
    size_t filesRead = 0;
    size_t filesRemoved = 0;
    size_t unreadable = 0;
    size_t bytesRead = 0;
    // Folders and files kept as not fresh because their times were too young: an update a
    // few seconds later keeps them.
    size_t unsettled = 0;
    bool stopped = false;
};

// Throws IndexError when the index fails (the work committed before stays).
UpdateReport UpdateIndex(const std::string& dataDirectory, IndexStore& store,
                         const UpdateOptions& options = {});

}  // namespace scopra
