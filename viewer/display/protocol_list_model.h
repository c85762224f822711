// The rows of the viewer's protocol list as a table model: one ProtocolListRow per protocol,
// the column texts (the date in the desktop's format), the verdict's face in the first
// column, the sort marks in the headers, and the rows sorted by a column with the list's
// rules. The view keeps its selection and current row across a sort.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <vector>

#include "display/protocol_list.h"

namespace scopra {

class ProtocolListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit ProtocolListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Replaces every row (an empty list deletes them all).
    void SetRows(std::vector<ProtocolListRow> rows);
    const ProtocolListRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    // Puts a protocol's row read anew in the place of row `row`.
    void ReplaceRow(int row, ProtocolListRow replacement);

    // Sorts the rows by `column`, descending when `descending` is set; rows that compare
    // equal keep their order.
    void Sort(int column, bool descending);
    // The header's mark of `column`: an icon number (3 ascending, 4 descending) or -1.
    void SetColumnMark(int column, int icon);
    int ColumnMark(int column) const { return marks_[static_cast<size_t>(column)]; }

    // The column titles and the verdicts in the interface language.
    void Retranslate();

  private:
    std::vector<ProtocolListRow> rows_;
    std::array<int, kListColumnCount> marks_{};
};

}  // namespace scopra
