// The CSV export of one protocol: label and value lines of its header, curve results, the ten
// evaluation windows and the measured points, written beside the protocol.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/common/export_tools.h"
#include "plugins/excel/csv_buffer.h"
#include "plugins/excel/csv_date.h"
#include "plugins/excel/excel_settings.h"

namespace scopra::excel {

// The path of the output file: the protocol path with its extension replaced by "." and
// `extension` (appended when the file name has none). No value when the output would replace
// the protocol itself (the same extension in any letter case), would have a protocol's name
// (ending in ".txt" in any letter case) or `extension` would lead out of the protocol's
// folder.
std::optional<std::string> CsvOutputPath(std::string_view protocolPath, std::string_view extension);

// A real rounded to the decimals of the settings, its decimal point replaced by the Number
// separator.
std::string CsvNumberText(double value, const ExcelSettings& settings);

// What the library keeps from one export to the next: the curve read and the CSV text, whose
// memory is reused for the next protocol.
struct CsvWorkspace {
    plugin::ChartDataRec chart;
    CsvBuffer text;

    // Gives back the memory an unusually large protocol took.
    void Trim();
};

// Puts the CSV text of the protocol opened in `tools` into `workspace.text`; false when it
// has no section BASIC.
bool BuildCsv(plugin::ExportTools& tools, const ExcelSettings& settings,
              const UserTimeFormat& timeFormat, CsvWorkspace& workspace);

// Opens the protocol, writes its CSV file and closes it again. Nothing is reported: a
// protocol without BASIC, a skipped output path or a failed write leave no output file
// behind (an existing one stays as it was).
void ExportCsv(plugin::ExportTools& tools, const std::string& protocolPath,
               const ExcelSettings& settings, const UserTimeFormat& timeFormat,
               CsvWorkspace& workspace);

}  // namespace scopra::excel
