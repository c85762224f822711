// scopra-cli table: one row per protocol with every characteristic as a column, as TSV or as
// an .xlsx workbook, for spreadsheets and statistics packages.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analytics/characteristic_catalog.h"
#include "analytics/characteristics.h"
#include "analytics/sheet_writer.h"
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

// The one worksheet's name in the workbook.
constexpr std::string_view kSheetName = "Messprotokolle";
// Written ahead of the characteristic columns in both formats; WriteWorkbook sets widths by index
// 0 and 1, so path and time must stay first and second.
constexpr std::string_view kFixedColumns[] = {"path",      "time",  "result",
                                              "component", "batch", "index"};

// Fixed fields already in their output form: result through ResultText, component, batch and index
// converted from Windows-1252 to UTF-8, time kept raw and formatted when written. values holds
// (catalog slot, value) pairs in extraction order, not column order.
struct Row {
    std::string path;
    int32_t time = 0;
    std::string result;
    std::string component;  // UTF-8
    std::string batch;
    std::string index;
    std::vector<std::pair<size_t, double>> values;  // by catalog slot
};

// The catalog grows while protocols are read; every slot number in rows refers to it.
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
    // Sized to all columns, so a missing characteristic stays empty. Example: order {2,0,1} gives
    // columnOf {1,2,0}; a row with (0, 3.5) yields [empty, 3.5, empty]. If a slot appeared twice,
    // the later value would win.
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
    // Turns the header's trailing tab into the line end; the six fixed names guarantee there is a
    // tab to replace.
    out.back() = '\n';
    for (const Row& row : table.rows) {
        out += TsvCell(row.path) + '\t' + IsoDateTime(row.time) + '\t' + row.result + '\t' +
               TsvCell(row.component) + '\t' + TsvCell(row.batch) + '\t' + TsvCell(row.index);
        // Each value follows its own tab, so a missing one leaves an empty cell and every line has
        // as many fields as the header.
        for (const std::optional<double>& value : RowValues(row, columnOf, order.size())) {
            out += '\t';
            out += NumberText(value);
        }
        out += '\n';
    }
    return out;
}

// Returns no value on success, otherwise the failure reason from SaveSheet.
std::optional<std::string> WriteWorkbook(const Table& table, const std::vector<size_t>& order,
                                         const std::vector<size_t>& columnOf,
                                         const std::string& path) {
    std::vector<SheetColumn> columns;
    for (std::string_view name : kFixedColumns)
        columns.push_back({std::string(name)});
    // Path gets width 40 and time 20, characteristic columns 14; the other fixed columns keep
    // SheetColumn's default width.
    columns[0].width = 40;
    columns[1].width = 20;
    for (size_t slot : order)
        columns.push_back({ColumnTitle(table.catalog, slot), 14});
    // SaveSheet gets the row count up front; the callback writes each row's cells by column index
    // and then calls NextRow.
    return SaveSheet(path, kSheetName, columns, table.rows.size(), [&](SheetRows& sheet) {
        for (const Row& row : table.rows) {
            sheet.Text(0, row.path);
            sheet.Time(1, row.time);
            // Columns 2 to 5 in kFixedColumns order; column keeps counting into the characteristic
            // columns.
            const std::string* texts[] = {&row.result, &row.component, &row.batch, &row.index};
            size_t column = 2;
            for (const std::string* text : texts)
                sheet.Text(column++, *text);
            for (const std::optional<double>& value : RowValues(row, columnOf, order.size())) {
                if (value)
                    sheet.Number(column, *value);
                // Advanced even without a value, leaving an empty cell so later values stay under
                // their own headers.
                ++column;
            }
            sheet.NextRow();
        }
    });
}

// Returns false so it can be combined into the written flag in RunTable.
bool ReportWriteFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "scopra-cli: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

}  // namespace

int RunTable(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    // Format, the xlsx need for --out and an empty --out are all rejected before any protocol is
    // read.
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
    // Unlike stats there is no result filter: every readable protocol becomes a row.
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
            // Slot returns the characteristic's catalog slot, adding one for a new key, so a later
            // protocol can add columns that earlier rows lack.
            for (const RankedCharacteristic& value : ExtractRankedCharacteristics(p))
                row.values.emplace_back(table.catalog.Slot(value), value.characteristic.value);
            table.rows.push_back(std::move(row));
        });
    WarnOfMixedUnits(table.catalog);
    // columnOf inverts order (columnOf[slot] = column); order must hold every slot exactly once,
    // because columnOf is sized by it and indexed by slot.
    const std::vector<size_t> order = table.catalog.OrderedSlots();
    std::vector<size_t> columnOf(order.size());
    for (size_t column = 0; column < order.size(); ++column)
        columnOf[order[column]] = column;

    if (format == "xlsx") {
        const std::string path(*out);
        const std::optional<std::string> failure = WriteWorkbook(table, order, columnOf, path);
        // Either no failure, or the failure is reported and the result is false.
        const bool written = !failure || ReportWriteFailure(path, *failure);
        return written && allRead ? kExitOk : kExitAttention;
    }
    const std::string text = TsvText(table, order, columnOf);
    if (out) {
        std::string error;
        if (!SaveFileAtomically(std::string(*out), text, &error, SaveOptions{false})) {
            ReportWriteFailure(std::string(*out), error);
            // A failed write gives exit 1 whether or not all protocols were read.
            return kExitAttention;
        }
        return allRead ? kExitOk : kExitAttention;
    }
    WriteOut(text);
    return FlushOut() && allRead ? kExitOk : kExitAttention;
}

}  // namespace scopra::cli
