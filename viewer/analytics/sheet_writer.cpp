/*
 * Writes a one-sheet .xlsx through libxlsxwriter. SaveSheet opens a temporary file to replace the
 * path, and WriteWorkbook fills it with the bold header and the caller's rows through
 * WorksheetRows. The file is committed over the path only when the workbook closed without error.
 * Workbook owns the library handle, and SheetText makes cell text fit the XML the file holds.
 */
#include "analytics/sheet_writer.h"

#include <xlsxwriter.h>

#include "util/atomic_file.h"
#include "util/dates.h"
#include "util/text.h"

namespace scopra {

namespace {

class Workbook {
  public:
    // workbook_new_opt can return null; WriteWorkbook checks Get before using the handle.
    explicit Workbook(const std::string& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
        options.use_zip64 = LXW_TRUE;
        workbook_ = workbook_new_opt(path.c_str(), &options);
    }
    // Closes a workbook left open by an early return. After Close the handle is null, so this does
    // nothing.
    ~Workbook() {
        if (workbook_)
            workbook_close(workbook_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* Get() const { return workbook_; }
    // Writes the file; the error text when that fails.
    std::optional<std::string> Close() {
        const lxw_error error = workbook_close(workbook_);
        // Cleared so the destructor does not close the workbook a second time.
        workbook_ = nullptr;
        if (error == LXW_NO_ERROR)
            return std::nullopt;
        return std::string(lxw_strerror(error));
    }

  private:
    lxw_workbook* workbook_ = nullptr;
};

class WorksheetRows : public SheetRows {
  public:
    WorksheetRows(lxw_worksheet* sheet, lxw_format* dateFormat)
        : sheet_(sheet), dateFormat_(dateFormat) {}
    void Text(size_t column, std::string_view text) override {
        // An empty text writes no cell, so the cell stays blank rather than holding an empty
        // string.
        if (!text.empty())
            worksheet_write_string(sheet_, row_, Column(column), SheetText(text).c_str(), nullptr);
    }
    void Number(size_t column, double value) override {
        worksheet_write_number(sheet_, row_, Column(column), value, nullptr);
    }
    void Time(size_t column, int32_t seconds) override {
        // SecondsToDateRecord splits the protocol time into calendar fields, which are stored as a
        // spreadsheet date with the date format.
        const DateRecord date = SecondsToDateRecord(seconds);
        lxw_datetime when{date.year, date.month,  date.day,
                          date.hour, date.minute, static_cast<double>(date.second)};
        worksheet_write_datetime(sheet_, row_, Column(column), &when, dateFormat_);
    }
    void NextRow() override { ++row_; }

  private:
    static lxw_col_t Column(size_t column) { return static_cast<lxw_col_t>(column); }
    lxw_worksheet* sheet_;
    lxw_format* dateFormat_;
    // Starts at 1 because row 0 holds the header that WriteWorkbook writes.
    lxw_row_t row_ = 1;
};

std::optional<std::string> WriteWorkbook(const std::string& path, std::string_view sheetName,
                                         const std::vector<SheetColumn>& columns, size_t rowCount,
                                         const std::function<void(SheetRows&)>& fill) {
    Workbook workbook(path);
    if (!workbook.Get())
        return std::string("the workbook cannot be made");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.Get(), std::string(sheetName).c_str());
    lxw_format* bold = workbook_add_format(workbook.Get());
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook.Get());
    format_set_num_format(dateFormat, "yyyy-mm-dd hh:mm:ss");

    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].width > 0) {
            const auto column = static_cast<lxw_col_t>(c);
            worksheet_set_column(sheet, column, column, columns[c].width, nullptr);
        }
    }
    // Set before any row is written: in constant memory mode rows go out at once.
    worksheet_freeze_panes(sheet, 1, 0);
    // The filter spans from the header in row 0 down to row rowCount, the last data row. With no
    // columns there is no last column to name, so no filter is set.
    if (!columns.empty()) {
        worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rowCount),
                             static_cast<lxw_col_t>(columns.size() - 1));
    }
    // The header goes out before fill runs, which matches WorksheetRows starting at row 1.
    for (size_t c = 0; c < columns.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                               SheetText(columns[c].title).c_str(), bold);
    }
    WorksheetRows rows(sheet, dateFormat);
    fill(rows);
    // Close writes the file, so its error is the result of the whole write.
    return workbook.Close();
}

}  // namespace

std::optional<std::string> SaveSheet(const std::string& path, std::string_view sheetName,
                                     const std::vector<SheetColumn>& columns, size_t rowCount,
                                     const std::function<void(SheetRows&)>& fill) {
    AtomicFile file;
    std::string error;
    if (!file.CreateToReplace(path, &error))
        return error;
    // The library writes the temporary file by name; it is renamed over the path only when
    // the workbook is complete.
    if (std::optional<std::string> failure =
            WriteWorkbook(file.TempPath(), sheetName, columns, rowCount, fill))
        return failure;
    // Reached only when the workbook closed without error.
    if (!file.Commit(false, &error))
        return error;
    return std::nullopt;
}

std::string SheetText(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        // ValidUtf8Length gives the length of the valid sequence at the start, or 0 when none
        // begins there. In that case the byte becomes U+FFFD and the scan resumes at the next
        // byte.
        const size_t length = ValidUtf8Length(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
            continue;
        }
        const unsigned char first = static_cast<unsigned char>(bytes.front());
        // Single-byte control characters become a space, so "a\tb" is written as "a b".
        if (length == 1 && first < 0x20)
            text += ' ';
        else
            text.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return text;
}

}  // namespace scopra
