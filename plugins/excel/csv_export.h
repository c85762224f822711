// The CSV export of one protocol: label and value lines of its header, curve results, the ten
// evaluation windows and the measured points, written beside the protocol.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/common/export_tools.h"
#include "plugins/excel/csv_date.h"
#include "plugins/excel/excel_settings.h"

namespace scopra::excel {

// The path of the output file: the protocol path with its extension replaced by "." and
// `extension` (appended when the file name has none). No value when the output would replace
// the protocol itself (the same extension in any letter case) or `extension` would lead out
// of the protocol's folder.
std::optional<std::string> CsvOutputPath(std::string_view protocolPath, std::string_view extension);

// A real rounded to the decimals of the settings, its decimal point replaced by the Number
// separator.
std::string CsvNumberText(double value, const ExcelSettings& settings);
void AppendCsvNumber(std::string& out, double value, const ExcelSettings& settings);

// The CSV text of the protocol opened in `tools`; no value when it has no section BASIC.
std::optional<std::string> BuildCsv(plugin::ExportTools& tools, const ExcelSettings& settings,
                                    const UserTimeFormat& timeFormat);

// Opens the protocol, writes its CSV file and closes it again. Nothing is reported: a
// protocol without BASIC, a skipped output path or a failed write leave no output file
// behind (an existing one stays as it was).
void ExportCsv(plugin::ExportTools& tools, const std::string& protocolPath,
               const ExcelSettings& settings, const UserTimeFormat& timeFormat);

}  // namespace scopra::excel
