// The orders of the open dialog's two lists, by column, for header clicks.
#pragma once

#include <string_view>
#include <vector>

#include "selection/archive_search.h"
#include "selection/browse_listing.h"

namespace scopra {

// Negative, zero or positive. Only the letters a to z are folded (to A to Z); every other
// byte compares by its code.
int CompareTextNoCase(std::string_view a, std::string_view b);

// Search list columns: "Dateiname", "In Ordner", "Messdatum", "Ergebnis", "Stationsname",
// "Bemerkung".
enum class FoundColumn { FileName, Folder, MeasureDate, Result, Station, Remark };
constexpr int kFoundColumnCount = 6;

// "Messdatum" compares the times, every other column its text without regard to case.
int CompareFound(const FoundProtocol& a, const FoundProtocol& b, FoundColumn column);

// Browse list columns: "Dateiname", "Messdatum", "Ergebnis", "Stationsname", "Bemerkung".
enum class BrowseColumn { Name, MeasureDate, Result, Station, Remark };
constexpr int kBrowseColumnCount = 5;

// As CompareFound; a pair with a folder in it is equal in every column but "Dateiname" (so
// this is no strict weak order for sorting: sort the protocols among themselves).
int CompareBrowseEntries(const BrowseEntry& a, const BrowseEntry& b, BrowseColumn column);

// Stable: rows that compare equal keep their order.
void SortFound(std::vector<FoundProtocol>& rows, FoundColumn column, bool descending);

}  // namespace scopra
