// scopra-cli table: one row per protocol with every characteristic as a column, as TSV or as
// an .xlsx workbook, for spreadsheets and statistics packages.
#include <xlsxwriter.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analytics/characteristic_catalog.h"
#include "analytics/characteristics.h"
#include "analytics_input.h"
#include "command.h"
#include "json_writer.h"
#include "options.h"
#include "output.h"
#include "protocol/result_texts.h"
#include "util/atomic_file.h"
#include "util/codepage.h"
#include "util/dates.h"

namespace scopra::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: scopra-cli table [--format tsv|xlsx] [--out FILE] PROTOCOL...\n"
    "\n"
    "One row per protocol, in argument order: path, time (ISO 8601), result, component,\n"
    "batch, index, then one column per characteristic key of scopra-cli stats that any of\n"
    "the protocols has (in the same order), empty where a protocol lacks it. A file that\n"
    "cannot be read is named on stderr and left out (exit 1).\n"
    "\n"
    "options:\n"
    "  --format tsv|xlsx  tab-separated text with a header line (default), or a workbook\n"
    "                     (sheet \"Messprotokolle\": numbers as numeric cells, the time as a\n"
    "                     date, the header row frozen, an autofilter, units in the header\n"
    "                     as \"key [unit]\"); xlsx needs --out\n"
    "  --out FILE         write to FILE (replaced as a whole) instead of stdout\n";

constexpr OptionSpec kSpecs[] = {{"--format", true}, {"--out", true}};

constexpr std::string_view kSheetName = "Messprotokolle";
constexpr std::string_view kFixedColumns[] = {"path",      "time",  "result",
                                              "component", "batch", "index"};

struct Row {
    std::string path;
    int32_t time = 0;
    std::string result;
    std::string component;  // UTF-8
    std::string batch;
    std::string index;
    std::vector<std::pair<size_t, double>> values;  // by catalog slot
};

struct Table {
    CharacteristicCatalog catalog;
    std::vector<Row> rows;
};

// The header text of a characteristic column: "key [unit]", or the key without a unit.
std::string ColumnTitle(const CharacteristicCatalog& catalog, size_t slot) {
    const std::string& unit = catalog.Unit(slot);
    return unit.empty() ? catalog.Key(slot) : catalog.Key(slot) + " [" + unit + "]";
}

// One row's values laid out in column order (slot → column), empty where it lacks one.
std::vector<std::optional<double>> RowValues(const Row& row, const std::vector<size_t>& columnOf,
                                             size_t columns) {
    std::vector<std::optional<double>> values(columns);
    for (const auto& [slot, value] : row.values)
        values[columnOf[slot]] = value;
    return values;
}

std::string TsvText(const Table& table, const std::vector<size_t>& order,
                    const std::vector<size_t>& columnOf) {
    std::string out;
    for (std::string_view name : kFixedColumns) {
        out += name;
        out += '\t';
    }
    for (size_t slot : order)
        out += TsvCell(ColumnTitle(table.catalog, slot)) + '\t';
    out.back() = '\n';
    for (const Row& row : table.rows) {
        out += TsvCell(row.path) + '\t' + IsoDateTime(row.time) + '\t' + row.result + '\t' +
               TsvCell(row.component) + '\t' + TsvCell(row.batch) + '\t' + TsvCell(row.index);
        for (const std::optional<double>& value : RowValues(row, columnOf, order.size())) {
            out += '\t';
            out += NumberText(value);
        }
        out += '\n';
    }
    return out;
}

// Text for a cell: valid UTF-8 (a byte that is not becomes U+FFFD) without the control
// characters XML cannot hold.
std::string SheetText(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const size_t length = ValidUtf8Length(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
            continue;
        }
        const unsigned char first = static_cast<unsigned char>(bytes.front());
        if (length == 1 && first < 0x20)
            text += ' ';
        else
            text.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return text;
}

class Workbook {
  public:
    explicit Workbook(const std::string& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
        options.use_zip64 = LXW_TRUE;
        workbook_ = workbook_new_opt(path.c_str(), &options);
    }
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
        workbook_ = nullptr;
        if (error == LXW_NO_ERROR)
            return std::nullopt;
        return std::string(lxw_strerror(error));
    }

  private:
    lxw_workbook* workbook_ = nullptr;
};

std::optional<std::string> WriteWorkbook(const Table& table, const std::vector<size_t>& order,
                                         const std::vector<size_t>& columnOf,
                                         const std::string& path) {
    Workbook workbook(path);
    if (!workbook.Get())
        return std::string("the workbook cannot be made");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.Get(), std::string(kSheetName).c_str());
    lxw_format* bold = workbook_add_format(workbook.Get());
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook.Get());
    format_set_num_format(dateFormat, "yyyy-mm-dd hh:mm:ss");

    const lxw_col_t fixed = static_cast<lxw_col_t>(std::size(kFixedColumns));
    const lxw_col_t lastColumn = static_cast<lxw_col_t>(fixed + order.size() - 1);
    worksheet_set_column(sheet, 0, 0, 40, nullptr);
    worksheet_set_column(sheet, 1, 1, 20, nullptr);
    if (!order.empty())
        worksheet_set_column(sheet, fixed, lastColumn, 14, nullptr);
    // Set before any row is written: in constant memory mode rows go out at once.
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(table.rows.size()), lastColumn);

    lxw_col_t column = 0;
    for (std::string_view name : kFixedColumns)
        worksheet_write_string(sheet, 0, column++, std::string(name).c_str(), bold);
    for (size_t slot : order) {
        worksheet_write_string(sheet, 0, column++,
                               SheetText(ColumnTitle(table.catalog, slot)).c_str(), bold);
    }
    lxw_row_t line = 1;
    for (const Row& row : table.rows) {
        worksheet_write_string(sheet, line, 0, SheetText(row.path).c_str(), nullptr);
        const DateRecord date = SecondsToDateRecord(row.time);
        lxw_datetime when{date.year, date.month,  date.day,
                          date.hour, date.minute, static_cast<double>(date.second)};
        worksheet_write_datetime(sheet, line, 1, &when, dateFormat);
        const std::string* texts[] = {&row.result, &row.component, &row.batch, &row.index};
        column = 2;
        for (const std::string* text : texts) {
            if (!text->empty())
                worksheet_write_string(sheet, line, column, SheetText(*text).c_str(), nullptr);
            ++column;
        }
        for (const std::optional<double>& value : RowValues(row, columnOf, order.size())) {
            if (value)
                worksheet_write_number(sheet, line, column, *value, nullptr);
            ++column;
        }
        ++line;
    }
    return workbook.Close();
}

bool ReportWriteFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "scopra-cli: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

bool SaveWorkbook(const Table& table, const std::vector<size_t>& order,
                  const std::vector<size_t>& columnOf, const std::string& path) {
    AtomicFile file;
    std::string error;
    if (!file.CreateToReplace(path, &error))
        return ReportWriteFailure(path, error);
    // The library writes the temporary file by name; it is renamed over the path only when
    // the workbook is complete.
    if (std::optional<std::string> failure = WriteWorkbook(table, order, columnOf, file.TempPath()))
        return ReportWriteFailure(path, *failure);
    if (!file.Commit(false, &error))
        return ReportWriteFailure(path, error);
    return true;
}

}  // namespace

int RunTable(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    const std::string_view format = parsed.Value("--format").value_or("tsv");
    if (format != "tsv" && format != "xlsx")
        throw UsageError("--format must be tsv or xlsx, not " + std::string(format));
    const std::optional<std::string_view> out = parsed.Value("--out");
    if (format == "xlsx" && !out)
        throw UsageError("--format xlsx needs --out FILE");
    if (out && out->empty())
        throw UsageError("--out needs a file name");
    if (parsed.Positional().empty())
        throw UsageError("table needs at least one PROTOCOL");

    Table table;
    const bool allRead = ReadProtocols(
        parsed.Positional(), ProtocolParts::WithoutCurve,
        [&table](size_t, MeasurementProtocol&& p) {
            Row row{std::move(p.path),
                    p.basics.time,
                    ResultText(p.basics.result),
                    Cp1252ToUtf8(p.basics.component),
                    Cp1252ToUtf8(p.basics.batch),
                    Cp1252ToUtf8(p.basics.index),
                    {}};
            for (const RankedCharacteristic& value : ExtractRankedCharacteristics(p))
                row.values.emplace_back(table.catalog.Slot(value), value.characteristic.value);
            table.rows.push_back(std::move(row));
        });
    WarnOfMixedUnits(table.catalog);
    const std::vector<size_t> order = table.catalog.OrderedSlots();
    std::vector<size_t> columnOf(order.size());
    for (size_t column = 0; column < order.size(); ++column)
        columnOf[order[column]] = column;

    if (format == "xlsx") {
        const bool written = SaveWorkbook(table, order, columnOf, std::string(*out));
        return written && allRead ? kExitOk : kExitAttention;
    }
    const std::string text = TsvText(table, order, columnOf);
    if (out) {
        std::string error;
        if (!SaveFileAtomically(std::string(*out), text, &error, SaveOptions{false})) {
            ReportWriteFailure(std::string(*out), error);
            return kExitAttention;
        }
        return allRead ? kExitOk : kExitAttention;
    }
    WriteOut(text);
    return FlushOut() && allRead ? kExitOk : kExitAttention;
}

}  // namespace scopra::cli
