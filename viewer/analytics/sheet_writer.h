// An .xlsx workbook of one sheet for spreadsheets and statistics packages: a bold header row,
// frozen, with an autofilter; text, numbers as numeric cells and protocol times as dates. The
// rows are written one by one and go to disk as they come (constant memory), so a table of
// a hundred thousand protocols needs no more memory than one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

struct SheetColumn {
    std::string title;  // UTF-8
    double width = 0;   // in characters; 0 leaves the spreadsheet's default
};

// Where the rows are written, row after row below the header.
class SheetRows {
  public:
    virtual ~SheetRows() = default;
    virtual void Text(size_t column, std::string_view text) = 0;  // UTF-8
    virtual void Number(size_t column, double value) = 0;
    // A protocol's Time (seconds since 1 January 1980, local wall-clock time) as a date.
    virtual void Time(size_t column, int32_t seconds) = 0;
    // The row is complete; the next cells go to the row below.
    virtual void NextRow() = 0;
};

// Writes the workbook to `path`, replacing what is there only once it is complete: the sheet
// `sheetName` with `columns` as the header and `rowCount` rows below it, written by `fill`.
// The reason when it cannot be written.
std::optional<std::string> SaveSheet(const std::string& path, std::string_view sheetName,
                                     const std::vector<SheetColumn>& columns, size_t rowCount,
                                     const std::function<void(SheetRows&)>& fill);

// Text as a cell can hold it: valid UTF-8 (a byte that is not becomes U+FFFD) without the
// control characters XML cannot hold.
std::string SheetText(std::string_view bytes);

}  // namespace scopra
