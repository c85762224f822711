/*
 * Answers an archive search from the index wherever a component folder's stored time still matches
 * the disk, and from the files everywhere else, then merges both into the walk's order.
 * SearchWithIndex loads every stored day and component folder row once and lists the day folders
 * the dates allow. It plans each component folder as either index-answered (its row id) or read
 * from files (its candidate files collected). It queries the index once for all index-answered ids
 * before SearchCandidates reads any file, then walks the plan in order, splicing file results and
 * index rows together. SearchArchiveIndexed falls back to the plain walk when the index is not
 * chosen, may not exist, or throws IndexError.
 */
#include "archive/indexed_search.h"

#include <fcntl.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "archive/folder_times.h"
#include "archive/name_keys.h"
#include "selection/candidates.h"
#include "selection/protocol_name.h"
#include "util/regular_file.h"
#include "util/wildcard.h"

namespace scopra {
namespace {

// Year and day folder names without separators; the pair is the key by which SearchWithIndex finds
// the stored day row.
struct DayFolder {
    std::string year;
    std::string day;
};

// The day folders the walk would enter, in its order.
std::vector<DayFolder> DayFoldersOf(const std::string& dataDir, const SearchCriteria& criteria) {
    std::vector<DayFolder> days;
    // For one day nothing is listed: the folder name comes from the date, and SearchWithIndex
    // decides through FolderTime whether the folder is there to use.
    if (criteria.dates.mode == DateMode::OneDay) {
        const std::string name = DayFolderName(criteria.dates.first);  // "yyyy/mmdd/"
        // DayFolderName gives "yyyy/mmdd/", so the year is characters 0 to 3 and the day
        // characters 5 to 8, skipping the slash at index 4.
        days.push_back({name.substr(0, 4), name.substr(5, 4)});
        return days;
    }
    // Otherwise every year folder's day folders are listed, and each is kept only if
    // DayFolderAllowed accepts its path for the date selection.
    for (const std::string& year : ListEntries(dataDir, EntryKind::Folders)) {
        const std::string yearPath = dataDir + year + '/';
        for (const std::string& day : ListEntries(yearPath, EntryKind::Folders)) {
            if (DayFolderAllowed(yearPath + day, criteria.dates))
                days.push_back({year, day});
        }
    }
    return days;
}

// The query for the criteria's names and result over some folders.
ProtocolQuery QueryFor(const SearchCriteria& criteria, std::vector<int64_t> folderIds) {
    // The batch pattern gives a prefix range on the batch key and the number pattern one on the
    // number key; a pattern with no literal ASCII head, such as "*", gives none and leaves that
    // column unconstrained.
    ProtocolQuery query;
    query.folderIds = std::move(folderIds);
    query.result = criteria.result;
    query.batch = PrefixKeyRange(criteria.batchPattern);
    query.number = PrefixKeyRange(criteria.numberPattern);
    // The reversed-suffix range on the number's literal tail is tried only when the number pattern
    // gives no prefix range, so at most one of the two number ranges is set.
    if (!query.number)
        query.numberReversed = ReversedSuffixKeyRange(criteria.numberPattern);
    return query;
}

// The index's rows by folder, each folder's in name order, the exact patterns applied.
std::unordered_map<int64_t, std::vector<IndexedRow>> IndexRows(const SearchCriteria& criteria,
                                                               IndexStore& store,
                                                               std::vector<int64_t> folderIds) {
    std::unordered_map<int64_t, std::vector<IndexedRow>> rows;
    // With both patterns "*", every row the query returns matches, so the exact match is skipped.
    const bool allNames = criteria.batchPattern == "*" && criteria.numberPattern == "*";
    // Rows of one folder usually arrive together, so the map is looked up only when folderId
    // changes; the pointer stays valid because unordered_map keeps element addresses across
    // rehashing.
    int64_t lastId = -1;
    std::vector<IndexedRow>* folder = nullptr;
    store.Query(QueryFor(criteria, std::move(folderIds)), [&](IndexedRow&& row) {
        if (!allNames &&
            !MatchProtocolName(row.fileName, criteria.batchPattern, criteria.numberPattern))
            return;
        if (row.folderId != lastId) {
            lastId = row.folderId;
            folder = &rows[lastId];
        }
        folder->push_back(std::move(row));
    });
    // Rows mostly come in name order already (the index on folder and name).
    const auto byName = [](const IndexedRow& a, const IndexedRow& b) {
        return a.fileName < b.fileName;
    };
    // Each folder's list is sorted by byte-wise name comparison only when the store did not
    // already return it in that order.
    for (auto& [id, list] : rows) {
        if (!std::is_sorted(list.begin(), list.end(), byName))
            std::sort(list.begin(), list.end(), byName);
    }
    return rows;
}

// One component folder of the search, in the walk's order.
struct PlannedFolder {
    // Has no trailing slash, as FoundProtocol::folder has, so the merge below can compare the two
    // directly.
    std::string relative;  // "year/day/component"
    int64_t indexId = 0;   // answered from the index; 0: read from the files
};

}  // namespace

SearchOutcome SearchWithIndex(const SearchCriteria& criteria, IndexStore& store,
                              const SearchObserver& observer) {
    const std::string dataDir = WithTrailingSeparator(criteria.dataDirectory);

    // Every folder row is loaded once into maps keyed by (year, day) and by day id then name, so
    // the freshness check makes no further index calls per folder.
    std::map<std::pair<std::string, std::string>, DayFolderRow> storedDays;
    for (DayFolderRow& row : store.DayFolders())
        storedDays.emplace(std::pair(row.year, row.day), std::move(row));
    std::unordered_map<int64_t, std::map<std::string, ComponentFolderRow>> storedComponents;
    for (ComponentFolderRow& row : store.ComponentFolders())
        storedComponents[row.dayId].emplace(row.name, std::move(row));

    // The freshness check: which component folders the index answers for.
    std::vector<PlannedFolder> plan;
    std::vector<int64_t> freshIds;
    std::vector<std::string> candidates;  // of the folders read from the files
    for (const DayFolder& day : DayFoldersOf(dataDir, criteria)) {
        const std::string dayRelative = day.year + '/' + day.day + '/';
        // The day folder's current time; kNotFresh skips the whole day before its components are
        // looked at.
        const int64_t dayTime = FolderTime(dataDir + dayRelative);
        if (dayTime == kNotFresh)
            continue;  // nothing the walk could list
        auto stored = storedDays.find({day.year, day.day});
        const std::map<std::string, ComponentFolderRow>* components = nullptr;
        if (stored != storedDays.end())
            components = &storedComponents[stored->second.id];
        std::vector<std::string> names;
        // Only when the stored day time equals the current one are the component names taken from
        // the index rows instead of listing the folder; a stored kNotFresh never counts as a
        // match.
        if (stored != storedDays.end() && stored->second.mtime != kNotFresh &&
            stored->second.mtime == dayTime) {
            for (const auto& [name, row] : *components)
                names.push_back(name);
        } else {
            names = ListEntries(dataDir + dayRelative, EntryKind::Folders);
        }
        const bool allComponents = criteria.componentPattern == "*";
        // The day folder is opened once, so that each component's time is read relative to it with
        // FolderTimeAt.
        const FileDescriptor dayFolder(
            ::open((dataDir + dayRelative).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (const std::string& name : names) {
            if (!allComponents && !WildcardMatch(name, criteria.componentPattern))
                continue;
            PlannedFolder folder{dayRelative + name, 0};
            const int64_t time = FolderTimeAt(dayFolder.get(), name);
            if (time == kNotFresh)
                continue;  // gone or no folder: the walk finds nothing in it
            if (components) {
                auto row = components->find(name);
                // A folder is answered from the index only when its row's time is known, equals
                // the current time and the folder was not marked unreadable; a folder the index
                // does not know at all is read from the files.
                if (row != components->end() && row->second.mtime != kNotFresh &&
                    row->second.mtime == time && !row->second.unreadable)
                    folder.indexId = row->second.id;
            }
            // Fresh ids go to one index query; the other folders' candidate files are collected
            // now in plan order, so SearchCandidates returns their rows in the same order the plan
            // is walked below.
            if (folder.indexId != 0)
                freshIds.push_back(folder.indexId);
            else
                CollectComponentFolder(dataDir + folder.relative + '/', criteria, candidates);
            plan.push_back(std::move(folder));
        }
    }

    // The index is asked before any file is read, so that its failure leaves nothing done.
    std::unordered_map<int64_t, std::vector<IndexedRow>> indexed =
        IndexRows(criteria, store, std::move(freshIds));

    SearchObserver reading = observer;
    // Reading reports no found rows itself, so the observer sees file results and index rows
    // interleaved correctly only once, at the end.
    reading.found = nullptr;  // handed over below, in the walk's order
    SearchOutcome fromFiles = SearchCandidates(criteria, candidates, reading);

    SearchOutcome outcome;
    // The capacity is the file results plus the index rows of every folder.
    outcome.found.reserve(fromFiles.found.size() + [&] {
        size_t count = 0;
        for (const auto& [id, rows] : indexed)
            count += rows.size();
        return count;
    }());
    outcome.source = SearchSource::Index;
    // Cancellation, bytes, unreadable files and counts come from reading the files; candidates and
    // read then grow by one for each index row below.
    outcome.cancelled = fromFiles.cancelled;
    outcome.bytesRead = fromFiles.bytesRead;
    outcome.unreadable = std::move(fromFiles.unreadable);
    outcome.candidates = fromFiles.candidates;
    outcome.read = fromFiles.read;
    // A single cursor suffices because both lists are in plan order: with plan A (files), B
    // (index), C (files) and file results a1, a2, c1, A takes a1 and a2, B its index rows, and C
    // takes c1.
    size_t next = 0;  // of fromFiles.found, which is in the walk's order
    for (const PlannedFolder& folder : plan) {
        if (folder.indexId == 0) {
            ++outcome.foldersFromFiles;
            while (next < fromFiles.found.size() && fromFiles.found[next].folder == folder.relative)
                outcome.found.push_back(std::move(fromFiles.found[next++]));
            continue;
        }
        auto rows = indexed.find(folder.indexId);
        // A fresh folder whose rows all failed the query or the exact match is absent from indexed
        // and adds nothing.
        if (rows == indexed.end())
            continue;
        for (IndexedRow& row : rows->second) {
            FoundProtocol found;
            found.fileName = std::move(row.fileName);
            found.folder = folder.relative;
            found.time = row.time;
            found.result = row.result;
            found.caption = std::move(row.caption);
            found.remark = std::move(row.remark);
            outcome.found.push_back(std::move(found));
            ++outcome.candidates;
            ++outcome.read;
        }
    }
    if (observer.found) {
        for (const FoundProtocol& found : outcome.found)
            observer.found(found);
    }
    return outcome;
}

// Counts what the index would answer, taking every stored component folder as fresh, so no folder
// time is read and no file is listed or opened.
size_t CountIndexAnswer(const SearchCriteria& criteria, IndexStore& store) {
    std::map<int64_t, DayFolderRow> days;
    for (DayFolderRow& row : store.DayFolders())
        days.emplace(row.id, std::move(row));
    const std::string dataDir = WithTrailingSeparator(criteria.dataDirectory);
    std::vector<int64_t> ids;
    for (const ComponentFolderRow& folder : store.ComponentFolders()) {
        auto day = days.find(folder.dayId);
        // Folders whose day row is missing or whose name does not match the component pattern are
        // left out.
        if (day == days.end() || !WildcardMatch(folder.name, criteria.componentPattern))
            continue;
        const std::string dayPath = dataDir + day->second.year + '/' + day->second.day;
        // For a one-day selection the stored day is matched by its name; otherwise
        // DayFolderAllowed judges the day path.
        const bool allowed = criteria.dates.mode == DateMode::OneDay
                                 ? DayFolderName(criteria.dates.first) ==
                                       day->second.year + '/' + day->second.day + '/'
                                 : DayFolderAllowed(dayPath, criteria.dates);
        if (allowed)
            ids.push_back(folder.id);
    }
    size_t count = 0;
    for (const auto& [id, rows] : IndexRows(criteria, store, std::move(ids)))
        count += rows.size();
    return count;
}

SearchOutcome SearchArchiveIndexed(const SearchCriteria& criteria, const SearchObserver& observer,
                                   const IndexChoice& choice) {
    if (!choice.use)
        return SearchArchive(criteria, observer);
    const IndexLocation location =
        choice.location ? *choice.location : DefaultIndexLocation(criteria.dataDirectory);
    // When IndexMayExist says no, the plain walk runs and indexProblem stays unset.
    if (!IndexMayExist(location))
        return SearchArchive(criteria, observer);
    std::string problem;
    // Any IndexError, from opening or from SearchWithIndex, leads to the plain walk with the
    // error's text in indexProblem; the observer has been handed no found rows from the failed
    // attempt, since SearchWithIndex hands them over only at its end.
    try {
        std::unique_ptr<IndexStore> store = OpenIndex(location, IndexAccess::Read);
        return SearchWithIndex(criteria, *store, observer);
    } catch (const IndexError& error) {
        problem = error.what();
    }
    SearchOutcome outcome = SearchArchive(criteria, observer);
    outcome.indexProblem = std::move(problem);
    return outcome;
}

}  // namespace scopra
