/*
 * Comparison functions behind the header clicks of the search and browse lists; each returns
 * negative, zero or positive. Text columns go through CompareTextNoCase, the date through the sign
 * of the time difference, and the result through the text of its code. SortFound wraps
 * CompareFound in a stable sort.
 */
#include "selection/list_order.h"

#include <algorithm>

#include "protocol/result_texts.h"

namespace scopra {
namespace {

int Sign(long long difference) {
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int CompareResults(int32_t a, int32_t b) {
    // Equal codes count as equal without any lookup; different codes sort alphabetically by their
    // texts, not by their values.
    return a == b ? 0 : CompareTextNoCase(ResultText(a), ResultText(b));
}

}  // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        // For example, "abc" against "ABD" compares C with D and gives -1.
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter comes first: "ab" sorts before "abc".
    return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

int CompareFound(const FoundProtocol& a, const FoundProtocol& b, FoundColumn column) {
    switch (column) {
        case FoundColumn::FileName:
            return CompareTextNoCase(a.fileName, b.fileName);
        case FoundColumn::Folder:
            return CompareTextNoCase(a.folder, b.folder);
        case FoundColumn::MeasureDate:
            // The subtraction is done in long long, and only its sign is returned.
            return Sign(static_cast<long long>(a.time) - b.time);
        case FoundColumn::Result:
            return CompareResults(a.result, b.result);
        case FoundColumn::Station:
            return CompareTextNoCase(a.caption, b.caption);
        case FoundColumn::Remark:
            return CompareTextNoCase(a.remark, b.remark);
    }
    return 0;
}

int CompareBrowseEntries(const BrowseEntry& a, const BrowseEntry& b, BrowseColumn column) {
    if (column == BrowseColumn::Name)
        return CompareTextNoCase(a.name, b.name);
    // A folder has only a name, so in every other column a pair that includes a folder compares as
    // equal.
    if (a.isFolder || b.isFolder)
        return 0;
    switch (column) {
        // This case is already handled above and is listed only so the switch covers every value.
        case BrowseColumn::Name:
            break;
        case BrowseColumn::MeasureDate:
            return Sign(static_cast<long long>(a.time) - b.time);
        case BrowseColumn::Result:
            return CompareResults(a.result, b.result);
        case BrowseColumn::Station:
            return CompareTextNoCase(a.caption, b.caption);
        case BrowseColumn::Remark:
            return CompareTextNoCase(a.remark, b.remark);
    }
    return 0;
}

void SortFound(std::vector<FoundProtocol>& rows, FoundColumn column, bool descending) {
    std::stable_sort(rows.begin(), rows.end(),
                     [column, descending](const FoundProtocol& a, const FoundProtocol& b) {
                         const int order = CompareFound(a, b, column);
                         // Descending flips the test rather than the order, so equal rows keep
                         // their order in both directions.
                         return descending ? order > 0 : order < 0;
                     });
}

}  // namespace scopra
