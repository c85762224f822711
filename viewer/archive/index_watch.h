// Keeping the index fresh while the archive grows: an update, then another one whenever the
// archive's folders report a change (inotify), a few seconds after the changes have settled.
// Where the kernel cannot watch the folders (network file systems, too many folders for the
// user's watch limit) the archive is updated at a fixed interval instead.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "archive/index_update.h"

namespace scopra {

struct WatchOptions {
    std::chrono::seconds interval{60};  // between updates without inotify
    // After each update, with the way changes are seen ("inotify" or "interval").
    std::function<void(const UpdateReport&, const char* how)> updated;
    std::function<bool()> stop;  // asked at least once a second
};

// Runs until `stop` says so (or an update fails: IndexError).
void WatchArchive(const std::string& dataDirectory, IndexStore& store, UpdateOptions update,
                  const WatchOptions& options);

}  // namespace scopra
