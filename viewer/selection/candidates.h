// The walk over the archive: data directory / year / day / component / protocol file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selection/search_criteria.h"

namespace scopra {

// The data directory with exactly the separator "/" at its end added when missing.
std::string WithTrailingSeparator(std::string_view directory);

// A day folder's date read from the end of its path ("yyyy/mmdd": day from the last two
// characters, month from the two before them, year from the four before the character that
// precedes the month); no value when those characters give no calendar date.
std::optional<CalendarDay> DayFolderDate(std::string_view path);

// "yyyy/mmdd/" of a day, as the single-day search builds the day folder.
std::string DayFolderName(const CalendarDay& day);

// The names of the entries of `directory` that do not begin with "."; folders or files
// (regular files and anything else that is not a folder), in name order. An unreadable or
// missing directory lists nothing.
enum class EntryKind { Folders, Files };
std::vector<std::string> ListEntries(const std::string& directory, EntryKind kind);

// Whether the date selection lets the walk into the day folder at `path` (a full path: the
// folder's date is read from its end, see DayFolderDate); day folders that are no date are
// in every window.
bool DayFolderAllowed(const std::string& path, const DateSelection& dates);

// The protocol files of one component folder (`componentPath` ends in "/") that the search
// reads: the "*.txt" files whose batch and number match, in name order, appended to `out`.
void CollectComponentFolder(const std::string& componentPath, const SearchCriteria& criteria,
                            std::vector<std::string>& out);

// The full paths of the protocol files the search reads, folder by folder in name order:
// in every matching component folder of every day folder that the date selection allows, the
// "*.txt" files whose batch and number match. `cancelled`, when given, is asked on the calling
// thread before the files of each few day folders join the list; true ends the walk with
// what it has.
std::vector<std::string> CollectCandidates(const SearchCriteria& criteria,
                                           const std::function<bool()>& cancelled = {});

}  // namespace scopra
