// The archive search through the index: the same rows in the same order as the walk.
//
// The day folders the date selection allows are listed from the archive as the walk lists
// them. A day folder whose time is the one the index kept has the component folders the index
// knows; a component folder whose time is the one the index kept is answered from the index,
// every other one is read from the files as the walk reads it. Devices and this suite add,
// remove and replace protocols, all of which change the folder's time; a file rewritten in
// place is seen after the next `scopra-cli index` (with --rescan) or by `index --watch`.
#pragma once

#include <optional>
#include <string>

#include "archive/index_location.h"
#include "selection/archive_search.h"

namespace scopra {

struct IndexChoice {
    bool use = true;                        // false: the walk alone (--no-index)
    std::optional<IndexLocation> location;  // none: the data directory's default index
};

// Uses the index when one exists for the data directory; when it cannot be used (damaged,
// of a newer schema, a server that does not answer), walks the files and says why in
// `indexProblem`.
SearchOutcome SearchArchiveIndexed(const SearchCriteria& criteria, const SearchObserver& observer,
                                   const IndexChoice& choice);

// The search through an open index. Throws IndexError before any row is handed to the
// observer when the index fails.
SearchOutcome SearchWithIndex(const SearchCriteria& criteria, IndexStore& store,
                              const SearchObserver& observer = {});

// What the index alone answers for the criteria, as if every folder it knows were fresh (no
// look at the archive): for measuring queries over generated indexes.
size_t CountIndexAnswer(const SearchCriteria& criteria, IndexStore& store);

}  // namespace scopra
