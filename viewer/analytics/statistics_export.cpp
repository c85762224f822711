/*
 * Writes the statistics model to .xlsx or CSV, choosing the format by the path's extension.
 * CsvText builds the whole CSV in memory from the header titles and each cell's Value for
 * SaveFileAtomically. The workbook route hands the same cells to SaveSheet row by row.
 */
#include "analytics/statistics_export.h"

#include <QFile>
#include <charconv>
#include <string>
#include <variant>
#include <vector>

#include "analytics/sheet_writer.h"
#include "analytics/statistics_model.h"
#include "frame/ui_language.h"
#include "util/atomic_file.h"

namespace scopra {

namespace {

std::string CsvField(const std::string& text, char separator) {
    // A field without a separator, quote or line break is written as it is. Any other field is
    // quoted with each quote doubled, so say "hi" becomes "say ""hi""".
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The shortest text that reads back to the same number.
std::string NumberField(double value, char decimalChar) {
    char buffer[64];
    // The point is then swapped for the decimal character, so 0.1 with ',' gives "0,1"; an
    // exponent such as "1e+20" keeps its form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == '.')
            c = decimalChar;
    }
    return text;
}

std::string CsvText(const StatisticsModel& model, char decimalChar) {
    // A decimal comma would clash with ',' as the separator, so ';' is used then.
    const char separator = decimalChar == ',' ? ';' : ',';
    std::string text = "\xEF\xBB\xBF";  // UTF-8, as spreadsheets recognise it
    for (int c = 0; c < model.columnCount(); ++c) {
        if (c > 0)
            text += separator;
        text +=
            CsvField(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                     separator);
    }
    text += "\r\n";
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            if (c > 0)
                text += separator;
            const StatisticsModel::CellValue value = model.Value(r, c);
            // A missing value (monostate) adds nothing, which leaves an empty field between
            // separators.
            if (const auto* cell = std::get_if<std::string>(&value))
                text += CsvField(*cell, separator);
            else if (const auto* number = std::get_if<double>(&value))
                text += NumberField(*number, decimalChar);
        }
        text += "\r\n";
    }
    return text;
}

std::optional<std::string> WriteWorkbook(const StatisticsModel& model, const std::string& path) {
    std::vector<SheetColumn> columns;
    for (int c = 0; c < model.columnCount(); ++c) {
        columns.push_back(
            {model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
             c == StatisticsModel::Key ? 30.0 : 12.0});
    }
    const std::string sheetName = TranslateQ("Statistik").toStdString();
    return SaveSheet(path, sheetName, columns, static_cast<size_t>(model.rowCount()),
                     [&](SheetRows& sheet) {
                         for (int r = 0; r < model.rowCount(); ++r) {
                             for (int c = 0; c < model.columnCount(); ++c) {
                                 const auto column = static_cast<size_t>(c);
                                 const StatisticsModel::CellValue value = model.Value(r, c);
                                 // A missing value writes no cell, so that cell stays blank.
                                 if (const auto* text = std::get_if<std::string>(&value))
                                     sheet.Text(column, *text);
                                 else if (const auto* number = std::get_if<double>(&value))
                                     sheet.Number(column, *number);
                             }
                             sheet.NextRow();
                         }
                     });
}

}  // namespace

std::optional<QString> ExportStatistics(const StatisticsModel& model, const QString& path,
                                        char decimalChar) {
    // encodeName gives the path in the file system's encoding for the byte-string file functions.
    const std::string file = QFile::encodeName(path).toStdString();
    std::optional<std::string> failure;
    // Only a name ending in ".xlsx", in any letter case, gets a workbook; every other name gets
    // CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        failure = WriteWorkbook(model, file);
    } else {
        std::string error;
        if (!SaveFileAtomically(file, CsvText(model, decimalChar), &error, SaveOptions{false}))
            failure = error;
    }
    if (!failure)
        return std::nullopt;
    return QString::fromStdString(*failure);
}

}  // namespace scopra
