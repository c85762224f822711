/*
 * Table model for the search results. AddRows turns each FoundProtocol into a row and converts its
 * texts once. data serves those texts, a verdict icon, the check box and the raw time. Sorting
 * goes through the SortableListModel base, which calls CompareRows and PermuteRows. Check states
 * move with their rows, since each Entry holds its own.
 */
#include "selection/found_list_model.h"

#include "protocol/result_texts.h"
#include "selection/list_order.h"
#include "selection/list_symbols.h"
#include "selection/measure_date_text.h"
#include "util/codepage.h"
#include "util/translate.h"

namespace scopra {

FoundListModel::FoundListModel(QObject* parent) : SortableListModel(parent) {
    // The titles follow the order of the Column values.
    SetColumnTitles({GermanText("Dateiname"), GermanText("In Ordner"), GermanText("Messdatum"),
                     GermanText("Ergebnis"), GermanText("Stationsname"), GermanText("Bemerkung")});
}

int FoundListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FoundListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry& entry = rows_[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case kFileName:
                    return entry.fileName;
                case kFolder:
                    return entry.folder;
                case kMeasureDate:
                    return entry.date;
                case kResult:
                    // The result text is computed from the result code on each request instead of
                    // being stored.
                    return QString::fromStdString(ResultText(entry.found.result));
                case kStation:
                    return entry.caption;
                case kRemark:
                    return entry.remark;
            }
            break;
        case Qt::DecorationRole:
            if (column == kFileName)
                return ListSymbolIcon(entry.found.result == 0 ? kSymbolProtocolIo
                                                              : kSymbolProtocolNio);
            if (column == kFolder)
                return ListSymbolIcon(kSymbolFolder);
            break;
        case Qt::CheckStateRole:
            if (column == kFileName)
                return entry.checked ? Qt::Checked : Qt::Unchecked;
            break;
        case kTimeRole:
            // The time is served for any column of the row.
            return entry.found.time;
    }
    return {};
}

bool FoundListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != kFileName)
        return false;
    // Success is reported once role and column fit; SetChecked itself ignores rows out of range
    // and states that do not change.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FoundListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == kFileName)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void FoundListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void FoundListModel::AddRows(std::vector<FoundProtocol> rows) {
    // This check is needed because zero rows would make beginInsertRows get a last row before the
    // first.
    if (rows.empty())
        return;
    const int first = rowCount();
    // For example, appending 3 rows to 5 announces rows 5 to 7.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (FoundProtocol& found : rows) {
        Entry entry;
        entry.fileName = QString::fromStdString(found.fileName);
        entry.folder = QString::fromStdString(found.folder);
        entry.date = MeasureDateText(found.time);
        // Caption and remark pass through Cp1252ToUtf8 before the UTF-8 conversion; file name and
        // folder are taken as given.
        entry.caption = QString::fromStdString(Cp1252ToUtf8(found.caption));
        entry.remark = QString::fromStdString(Cp1252ToUtf8(found.remark));
        // The protocol is moved only after every text has been read from it.
        entry.found = std::move(found);
        rows_.push_back(std::move(entry));
    }
    endInsertRows();
}

void FoundListModel::SetChecked(int row, bool checked) {
    // An unchanged state emits no signal.
    if (row < 0 || row >= rowCount() || rows_[static_cast<size_t>(row)].checked == checked)
        return;
    rows_[static_cast<size_t>(row)].checked = checked;
    const QModelIndex cell = index(row, kFileName);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

int FoundListModel::CompareRows(int a, int b, int column) const {
    // Rows are compared by the stored protocol, not the display texts. The cast relies on Column
    // and FoundColumn listing the same six columns in the same order.
    return CompareFound(rows_[static_cast<size_t>(a)].found, rows_[static_cast<size_t>(b)].found,
                        static_cast<FoundColumn>(column));
}

void FoundListModel::PermuteRows(const std::vector<int>& order) {
    std::vector<Entry> sorted;
    sorted.reserve(rows_.size());
    // order[i] is the old index of the row that goes to position i, so {2, 0, 1} puts old row 2
    // first. Each old row is moved from, so order must name each row once.
    for (int old : order)
        sorted.push_back(std::move(rows_[static_cast<size_t>(old)]));
    rows_ = std::move(sorted);
}

}  // namespace scopra
