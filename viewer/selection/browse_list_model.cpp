/*
 * Holds one folder's browse entries as rows whose display texts are built once in SetEntries,
 * including the name, the measure date text, and caption and remark converted from Windows-1252,
 * and serves them through the Qt item model interface. SetEntries orders the rows by locale
 * collation of the name. SortedOrder, CompareRows and PermuteRows are the base SortableListModel's
 * sort hooks, overridden so that folders keep their places. A folder shows only its name and a
 * folder icon. A protocol's icon is chosen by its result.
 */
#include "selection/browse_list_model.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "protocol/result_texts.h"
#include "selection/list_order.h"
#include "selection/list_symbols.h"
#include "selection/measure_date_text.h"
#include "util/codepage.h"
#include "util/translate.h"

namespace scopra {

BrowseListModel::BrowseListModel(QObject* parent) : SortableListModel(parent) {
    SetColumnTitles({GermanText("Dateiname"), GermanText("Messdatum"), GermanText("Ergebnis"),
                     GermanText("Stationsname"), GermanText("Bemerkung")});
}

int BrowseListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant BrowseListModel::data(const QModelIndex& index, int role) const {
    // A row beyond the end gets an empty value rather than indexing past rows_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == kName)
            return row.name;
        // A folder shows nothing in any column but the name, since its date, caption and remark
        // were never filled.
        if (row.entry.isFolder)
            return {};
        switch (column) {
            case kMeasureDate:
                return row.date;
            case kResult:
                return QString::fromStdString(ResultText(row.entry.result));
            case kStation:
                return row.caption;
            case kRemark:
                return row.remark;
        }
    } else if (role == Qt::DecorationRole && column == kName) {
        if (row.entry.isFolder)
            return ListSymbolIcon(kSymbolFolder);
        // Result 0 picks the io symbol and any other value picks the nio symbol.
        return ListSymbolIcon(row.entry.result == 0 ? kSymbolProtocolIo : kSymbolProtocolNio);
    } else if (role == kTimeRole) {
        // The raw time comes back for every column, and it is 0 for folders.
        return row.entry.time;
    }
    return {};
}

Qt::ItemFlags BrowseListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void BrowseListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
    ClearMarkers();
}

void BrowseListModel::SetEntries(std::vector<BrowseEntry> entries) {
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (BrowseEntry& entry : entries) {
        Row row;
        row.name = QString::fromStdString(entry.name);
        // A folder leaves date, caption and remark empty, which is why data returns nothing for
        // those columns.
        if (!entry.isFolder) {
            row.date = MeasureDateText(entry.time);
            row.caption = QString::fromStdString(Cp1252ToUtf8(entry.caption));
            row.remark = QString::fromStdString(Cp1252ToUtf8(entry.remark));
        }
        // The entry is moved only after its strings have been read into the row.
        row.entry = std::move(entry);
        rows.push_back(std::move(row));
    }
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // The stable sort keeps the listing's order (folders before files, each group in byte order)
    // for names the collator calls equal.
    std::stable_sort(rows.begin(), rows.end(), [&collator](const Row& a, const Row& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    ClearMarkers();
}

int BrowseListModel::CompareRows(int a, int b, int column) const {
    return CompareBrowseEntries(rows_[static_cast<size_t>(a)].entry,
                                rows_[static_cast<size_t>(b)].entry,
                                static_cast<BrowseColumn>(column));
}

std::vector<int> BrowseListModel::SortedOrder(int column, bool descending) const {
    if (column == kName)
        return SortableListModel::SortedOrder(column, descending);
    // Order starts as the identity, so every folder slot keeps its own row.
    std::vector<int> order(rows_.size());
    std::vector<int> protocols;
    for (size_t i = 0; i < rows_.size(); ++i) {
        order[i] = static_cast<int>(i);
        if (!rows_[i].entry.isFolder)
            protocols.push_back(static_cast<int>(i));
    }
    std::vector<int> sorted = protocols;
    std::stable_sort(sorted.begin(), sorted.end(), [this, column, descending](int a, int b) {
        const int compared = CompareRows(a, b, column);
        return descending ? compared > 0 : compared < 0;
    });
    // The sorted protocols fill the protocol slots in turn. Take rows F0 P1 F2 P3 P4 with sorted
    // protocols 4, 1, 3: the order becomes 0, 4, 2, 1, 3, and the folders stay at 0 and 2.
    for (size_t i = 0; i < protocols.size(); ++i)
        order[static_cast<size_t>(protocols[i])] = sorted[i];
    return order;
}

void BrowseListModel::PermuteRows(const std::vector<int>& order) {
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (int old : order)
        sorted.push_back(std::move(rows_[static_cast<size_t>(old)]));
    rows_ = std::move(sorted);
}

}  // namespace scopra
