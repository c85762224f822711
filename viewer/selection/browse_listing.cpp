/*
 * Builds the entries of one folder for the browse list. Its subfolders come first, as bare names.
 * Then come the "*.txt" files whose protocol summary can be read and carries a non-zero time, with
 * their time, result, caption and remark taken from that summary. ListEntries returns each group
 * already sorted.
 */
#include "selection/browse_listing.h"

#include <optional>

#include "selection/basic_summary.h"
#include "selection/candidates.h"
#include "util/wildcard.h"

namespace scopra {

std::vector<BrowseEntry> ListProtocolFolder(const std::string& folder) {
    const std::string directory = WithTrailingSeparator(folder);
    std::vector<BrowseEntry> entries;
    for (std::string& name : ListEntries(directory, EntryKind::Folders)) {
        BrowseEntry entry;
        entry.isFolder = true;
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    for (std::string& name : ListEntries(directory, EntryKind::Files)) {
        if (!WildcardMatch(name, "*.txt"))
            continue;
        std::optional<ProtocolSummary> summary = ReadProtocolSummary(directory + name);
        // An unreadable summary or time 0 drops the file, so every protocol entry has a non-zero
        // time.
        if (!summary || summary->time == 0)
            continue;
        BrowseEntry entry;
        entry.name = std::move(name);
        entry.time = summary->time;
        entry.result = summary->result;
        entry.caption = std::move(summary->caption);
        entry.remark = std::move(summary->remark);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace scopra
