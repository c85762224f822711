/*
 * Table model over ProtocolListRow values that it owns in rows_, in display order. Most cells show
 * the texts stored in each row. The result column is rebuilt from the icon on each request, so it
 * follows the current language, and the date column is formatted from the packed seconds with the
 * system locale. Sort reorders rows_ in place and moves the view's persistent indices along with
 * the rows. A header mark puts a result icon beside a column caption.
 */
#include "display/protocol_list_model.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "display/result_icons.h"
#include "frame/ui_language.h"
#include "protocol/result_texts.h"
#include "util/dates.h"
#include "util/translate.h"

namespace scopra {
namespace {

// Captions stay as German source texts and are translated on each headerData call, so Retranslate
// only needs to announce the change.
constexpr const char* kColumnCaptions[kListColumnCount] = {
    GermanText("Ergebnis"),   GermanText("Messdatum"),    GermanText("Bauteil"),
    GermanText("Charge"),     GermanText("Teile-SN"),     GermanText("MP-Nr"),
    GermanText("PRESMON-SN"), GermanText("Stationsname"), GermanText("Bemerkung")};

// The system's short date and long time format (the time without a zone).
QString DateTimeText(int32_t seconds) {
    const DateRecord d = SecondsToDateRecord(seconds);
    const QLocale locale = QLocale::system();
    // Removing every 't' drops the time zone field, and trimmed() removes the space left behind:
    // "HH:mm:ss t" becomes "HH:mm:ss".
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    const QDate date(d.year, d.month, d.day);
    const QTime time(d.hour, d.minute, d.second);
    return locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time, timeFormat.trimmed());
}

}  // namespace

ProtocolListModel::ProtocolListModel(QObject* parent) : QAbstractTableModel(parent) {
    // -1 means no mark; headerData shows an icon only for a mark of 0 or more.
    marks_.fill(-1);
}

int ProtocolListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ProtocolListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListColumnCount;
}

QVariant ProtocolListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ProtocolListRow& row = Row(index.row());
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == kColumnResult) {
            return QString::fromStdString(ResultText(row.icon));
        }
        if (column == kColumnDate) {
            return DateTimeText(row.time);
        }
        // The other columns show texts that were prepared when the row was read.
        return QString::fromStdString(row.texts[static_cast<size_t>(column)]);
    }
    if (role == Qt::DecorationRole && column == kColumnResult) {
        return ResultIcon(row.icon);
    }
    return {};
}

QVariant ProtocolListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return TranslateQ(kColumnCaptions[section]);
    }
    if (role == Qt::DecorationRole && marks_[static_cast<size_t>(section)] >= 0) {
        return ResultIcon(marks_[static_cast<size_t>(section)]);
    }
    return {};
}

void ProtocolListModel::SetRows(std::vector<ProtocolListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ProtocolListModel::ReplaceRow(int row, ProtocolListRow replacement) {
    // row must be a valid index; only that row's cells are announced as changed, with no reset.
    rows_[static_cast<size_t>(row)] = std::move(replacement);
    emit dataChanged(index(row, 0), index(row, kListColumnCount - 1));
}

void ProtocolListModel::Sort(int column, bool descending) {
    std::vector<const ProtocolListRow*> pointers;
    pointers.reserve(rows_.size());
    for (const ProtocolListRow& row : rows_) {
        pointers.push_back(&row);
    }
    const std::vector<size_t> order = SortedOrder(pointers, column, descending);
    // The signal has to come before rows_ is reordered, so views can record their state against
    // the old order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each old row goes, for the view's selection and current row.
    std::vector<int> newPlace(rows_.size());
    std::vector<ProtocolListRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // newPlace inverts the order, since order[i] is the old index of the row now at i.
        // Example: order {2,0,1} gives newPlace {1,2,0}, so old row 0 moves to row 1.
        newPlace[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    // The persistent indices still hold old row numbers even after the move; each is mapped to its
    // row's new place in the same column.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(this->index(newPlace[static_cast<size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ProtocolListModel::SetColumnMark(int column, int icon) {
    // column must lie within 0 to kListColumnCount-1; an icon of -1 clears the mark.
    marks_[static_cast<size_t>(column)] = icon;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ProtocolListModel::Retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, kListColumnCount - 1);
    if (!rows_.empty()) {
        // The result column's text is made from the icon on each request, so it is announced as
        // changed together with the headers.
        emit dataChanged(index(0, kColumnResult), index(rowCount() - 1, kColumnResult));
    }
}

}  // namespace scopra
