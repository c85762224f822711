// The common ground of the open dialog's two lists: a table model whose rows are sorted by a
// column on a header click, ascending first and descending when the column already shows the
// ascending marker, with a triangle in the sorted column's header and none in the others.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace scopra {

enum class SortMarker { None, Ascending, Descending };

class SortableListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit SortableListModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The German column titles; shown translated.
    void SetColumnTitles(std::vector<const char*> germanTitles);
    void Retranslate();

    // A header click: descending when the column shows the ascending marker, else ascending.
    void ColumnClick(int column);
    // Sorts ascending by `column` and marks it.
    void SortByColumn(int column);
    void SortBy(int column, bool descending);
    SortMarker Marker(int column) const;
    void ClearMarkers();

  protected:
    // Negative, zero or positive for rows a and b by `column`.
    virtual int CompareRows(int a, int b, int column) const = 0;
    // The new order of the rows (element i is the old index of new row i): by default a
    // stable sort with CompareRows, which must then be a strict weak order.
    virtual std::vector<int> SortedOrder(int column, bool descending) const;
    // Moves the rows into `order`.
    virtual void PermuteRows(const std::vector<int>& order) = 0;
    // Applies `order`, keeping selections and the current row.
    void ApplyOrder(const std::vector<int>& order);

  private:
    std::vector<const char*> titles_;
    QStringList translated_;
    int markedColumn_ = -1;
    bool descending_ = false;
};

}  // namespace scopra
