// The statistics table written to a file as the window shows it (its row order, its column
// titles): an .xlsx workbook with numbers as numeric cells, or CSV for any other name. The
// CSV takes the settings' decimal character and, with a decimal comma, ";" between fields, as
// spreadsheets of that locale read it; a field with the separator, a quote or a line break is
// quoted.
#pragma once

#include <QString>
#include <optional>

namespace scopra {

class StatisticsModel;

// The reason when the file cannot be written.
std::optional<QString> ExportStatistics(const StatisticsModel& model, const QString& path,
                                        char decimalChar);

}  // namespace scopra
