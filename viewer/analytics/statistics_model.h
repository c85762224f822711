// The table of the statistics window: one row per characteristic with its statistics and
// capability, sortable by any column; a column without a value (no deviation, no limits)
// sorts last either way. It starts with the worst capability (Cpk) first.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <variant>
#include <vector>

#include "analytics/statistics_table.h"

namespace scopra {

class StatisticsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The capability comes right after the count: it is what the table is read for.
    enum Column {
        Key,
        Unit,
        Count,
        Cpk,
        Cp,
        Mean,
        Sd,
        Min,
        Max,
        Lower,
        Upper,
        Below,
        Above,
        ColumnCount
    };

    explicit StatisticsModel(QObject* parent = nullptr);

    void SetRows(std::vector<StatisticsRow> rows);
    // Replaces one row (after its limits changed), keeping its place.
    void SetRow(int row, StatisticsRow value);
    const StatisticsRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    int FindKey(const std::string& key) const;  // -1 when absent
    void SetDecimalChar(char decimalChar);
    // The cell as shown.
    QString Text(int row, int column) const;
    // The cell for a file: text (characteristic, unit), a number, or nothing.
    using CellValue = std::variant<std::monostate, std::string, double>;
    CellValue Value(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    // Header texts again after a language switch.
    void Retranslate();

  private:
    std::vector<StatisticsRow> rows_;
    char decimalChar_ = ',';
};

}  // namespace scopra
