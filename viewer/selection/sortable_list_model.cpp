/*
 * A sortable table model: subclasses supply rowCount, CompareRows and PermuteRows, and ColumnClick
 * or SortByColumn go through SortBy. SortBy records the marked column, repaints the header and
 * hands the permutation from SortedOrder to ApplyOrder, which moves persistent indexes along with
 * PermuteRows. The German titles are kept so that Retranslate can rebuild the shown ones at any
 * time.
 */
#include "selection/sortable_list_model.h"

#include <algorithm>
#include <numeric>

#include "selection/list_symbols.h"
#include "util/translate.h"

namespace scopra {

SortableListModel::SortableListModel(QObject* parent) : QAbstractTableModel(parent) {}

int SortableListModel::columnCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has columns.
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant SortableListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Bounded by translated_, which Retranslate keeps the same length as titles_.
    if (orientation != Qt::Horizontal || section < 0 || section >= translated_.size())
        return {};
    if (role == Qt::DisplayRole)
        return translated_[section];
    // markedColumn_ is -1 when no column is marked, so no header gets a triangle.
    if (role == Qt::DecorationRole && section == markedColumn_)
        return ListSymbolIcon(descending_ ? kSymbolSortDescending : kSymbolSortAscending);
    return {};
}

void SortableListModel::SetColumnTitles(std::vector<const char*> germanTitles) {
    titles_ = std::move(germanTitles);
    Retranslate();
}

void SortableListModel::Retranslate() {
    translated_.clear();
    for (const char* title : titles_)
        translated_ << QString::fromStdString(Translate(title));
    // With no titles the range would be 0 to -1, so nothing is announced.
    if (!titles_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles_.size()) - 1);
}

void SortableListModel::ColumnClick(int column) {
    // An unmarked column or a descending one sorts ascending, an ascending one descending:
    // clicking column 2 three times gives ascending, descending, ascending.
    SortBy(column, Marker(column) == SortMarker::Ascending);
}

void SortableListModel::SortByColumn(int column) {
    SortBy(column, false);
}

void SortableListModel::SortBy(int column, bool descending) {
    if (column < 0 || column >= columnCount())
        return;
    markedColumn_ = column;
    descending_ = descending;
    // The whole header, because the previously marked column loses its triangle.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    ApplyOrder(SortedOrder(column, descending));
}

std::vector<int> SortableListModel::SortedOrder(int column, bool descending) const {
    std::vector<int> order(static_cast<size_t>(rowCount()));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal rows keep their current order and an earlier sort acts as the tie-break.
    std::stable_sort(order.begin(), order.end(), [this, column, descending](int a, int b) {
        const int compared = CompareRows(a, b, column);
        return descending ? compared > 0 : compared < 0;
    });
    return order;
}

SortMarker SortableListModel::Marker(int column) const {
    if (column != markedColumn_)
        return SortMarker::None;
    return descending_ ? SortMarker::Descending : SortMarker::Ascending;
}

void SortableListModel::ClearMarkers() {
    markedColumn_ = -1;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SortableListModel::ApplyOrder(const std::vector<int>& order) {
    const int rows = rowCount();
    // An identity order such as {0,1,2} moves nothing, so no layout signals are sent.
    if (static_cast<int>(order.size()) != rows || std::is_sorted(order.begin(), order.end()))
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of order: order {2,0,1} gives newRowOf {1,2,0}, so old row 2 becomes row 0.
    std::vector<int> newRowOf(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        newRowOf[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[static_cast<size_t>(index.row())], index.column());
    PermuteRows(order);
    // After the rows have moved and before layoutChanged, so views restore their selection and
    // current row on the new rows.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace scopra
