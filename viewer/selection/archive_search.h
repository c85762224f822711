// The archive search of the open dialog, without the dialog: collects the candidates, reads
// BASIC Time and Result of each, filters, and hands each match to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "selection/search_criteria.h"

namespace scopra {

// One protocol found by the search: a row of the search list.
struct FoundProtocol {
    std::string fileName;  // with its extension
    std::string folder;    // relative to the data directory, no trailing separator
    int32_t time = 0;      // BASIC Time
    int32_t result = 0;    // BASIC Result (0 IO, else NIO)
    std::string caption;   // BASIC Caption (Windows-1252 bytes)
    std::string remark;    // BASIC Remark (Windows-1252 bytes)
};

// The full path of a found protocol below `dataDirectory`.
std::string FoundPath(const std::string& dataDirectory, const FoundProtocol& found);

// The observer is called on the thread that runs the search, in candidate order, exactly as if
// the candidates were read one after another there (the reading itself may go on in other
// threads).
struct SearchObserver {
    // Before candidate `index` (from 0) of `total` is read.
    std::function<void(size_t index, size_t total, const std::string& path)> candidate;
    // A protocol passed the filters.
    std::function<void(const FoundProtocol& found)> found;
    // Asked after each candidate (and by SearchArchive between the day folders of its walk);
    // true stops the search before the next one is taken.
    std::function<bool()> cancelled;
};

// Where a search took its rows from: the files alone (the walk), or the archive index, with
// the component folders it did not hold fresh read from the files.
enum class SearchSource { Files, Index };

struct SearchOutcome {
    std::vector<FoundProtocol> found;  // in candidate order
    SearchSource source = SearchSource::Files;
    size_t foldersFromFiles = 0;  // with the index: component folders read from the files
    // Why an index that exists for the data directory was not used (a message naming it);
    // the search then walked the files.
    std::string indexProblem;
    size_t candidates = 0;
    size_t read = 0;  // candidates taken before the search ended
    bool cancelled = false;
    size_t bytesRead = 0;
    // Candidates that could not be read, with the reason; they are left out like protocols
    // without Time.
    std::vector<std::pair<std::string, std::string>> unreadable;
};

SearchOutcome SearchArchive(const SearchCriteria& criteria, const SearchObserver& observer = {});

// Searches the given candidates (full paths below the data directory), as SearchArchive does
// after collecting them. Larger searches read the protocols' heads on several threads; a
// cancelled search starts no further read (reads under way finish) and returns.
SearchOutcome SearchCandidates(const SearchCriteria& criteria,
                               const std::vector<std::string>& candidates,
                               const SearchObserver& observer = {});

}  // namespace scopra
