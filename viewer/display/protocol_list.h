// The rows of the viewer's protocol list: what each column shows for a protocol file, and
// the order of the rows when a column is sorted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

// The list's columns.
enum ListColumn : int {
    kColumnResult = 0,
    kColumnDate = 1,
    kColumnComponent = 2,
    kColumnBatch = 3,
    kColumnIndex = 4,
    kColumnProgram = 5,
    kColumnDevice = 6,
    kColumnCaption = 7,
    kColumnRemark = 8,
};
constexpr int kListColumnCount = 9;

struct ProtocolListRow {
    std::string path;  // the file's full path
    int32_t time = 0;  // BASIC Time (packed seconds)
    int icon = 1;      // 0 IO (BASIC Result is 0), else 1 NIO
    // The column texts as UTF-8; the date column is left empty here (its text follows the
    // desktop's date format and is made by the window).
    std::array<std::string, kListColumnCount> texts;
    std::string component;  // BASIC Component as the file holds it (for bundling)
    int32_t device = 0;     // BASIC Device converted with ParseInt
};

// The row of a protocol file; no value when the file has no section BASIC (also when it
// cannot be read).
std::optional<ProtocolListRow> ReadListRow(const std::string& path);

// Text order of the list: letters A to Z without regard to case, every other character by
// its code.
int CompareListText(std::string_view a, std::string_view b);

// Negative, zero or positive as row a sorts before, with or after row b in `column`
// (ascending).
int CompareListRows(const ProtocolListRow& a, const ProtocolListRow& b, int column);

// The new order of `rows` (indices into it) sorted by `column`; descending negates every
// comparison. Rows that compare equal keep their order.
std::vector<size_t> SortedOrder(const std::vector<const ProtocolListRow*>& rows, int column,
                                bool descending);

// The rows whose curves bundling overlays before the selected one, in list order: every other
// row whose component equals the selected row's exactly (letter case counting), or every
// other row when `anyComponent` is set (DATA Compare not 0).
std::vector<size_t> BundledRows(const std::vector<const ProtocolListRow*>& rows, size_t selected,
                                bool anyComponent);

}  // namespace scopra
