/*
 * Holds one StatisticsRow per characteristic for Qt views. CellOf maps a row and column to a Cell:
 * Text formats it for display, Value hands it to export, and sort compares it through Before.
 * Sorting reorders rows_ itself and moves persistent indexes with their rows. SetRows resets the
 * model, while SetRow and SetDecimalChar only signal the cells that changed.
 */
#include "analytics/statistics_model.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
#include <variant>

#include "frame/ui_language.h"

namespace scopra {

namespace {

// What a cell holds, to show and to sort: text, a count, or a number that may be missing.
using Cell = std::variant<std::string, double, std::optional<double>>;

// Mean, Min and Max are always present but are wrapped as numbers that may be missing, so they
// sort and show like the optional columns. Any column after Below reads the count above.
Cell CellOf(const StatisticsRow& row, int column) {
    switch (column) {
        case StatisticsModel::Key:
            return row.key;
        case StatisticsModel::Unit:
            return row.unit;
        case StatisticsModel::Count:
            return static_cast<double>(row.n);
        case StatisticsModel::Mean:
            return std::optional<double>(row.mean);
        case StatisticsModel::Sd:
            return row.sd;
        case StatisticsModel::Min:
            return std::optional<double>(row.min);
        case StatisticsModel::Max:
            return std::optional<double>(row.max);
        case StatisticsModel::Lower:
            return row.limits.lower;
        case StatisticsModel::Upper:
            return row.limits.upper;
        case StatisticsModel::Cp:
            return row.capability.cp;
        case StatisticsModel::Cpk:
            return row.capability.cpk;
        case StatisticsModel::Below:
            return static_cast<double>(row.below);
        default:
            return static_cast<double>(row.above);
    }
}

// a before b in ascending order; a missing number goes last whichever the order.
bool Before(const Cell& a, const Cell& b, bool ascending) {
    if (const auto* x = std::get_if<std::optional<double>>(&a)) {
        // Both cells come from the same column, so when a holds a number that may be missing, so
        // does b.
        const auto& y = std::get<std::optional<double>>(b);
        // A present number goes before a missing one, and two missing ones count as equal.
        // Ascending {3, none, 1} gives 1, 3, none; descending gives 3, 1, none.
        if (!*x || !y)
            return x->has_value() && !y.has_value();
        return ascending ? **x < *y : *y < **x;
    }
    // Text compares byte by byte and counts compare as numbers.
    return ascending ? a < b : b < a;
}

}  // namespace

StatisticsModel::StatisticsModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatisticsModel::SetRows(std::vector<StatisticsRow> rows) {
    // A full reset, since the number of rows can change.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void StatisticsModel::SetRow(int row, StatisticsRow value) {
    // row must be in range; every column of the row is reported changed.
    rows_[static_cast<size_t>(row)] = std::move(value);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int StatisticsModel::FindKey(const std::string& key) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.key == key; });
    // Finds the first row with that key by linear search, or −1 when there is none.
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void StatisticsModel::SetDecimalChar(char decimalChar) {
    decimalChar_ = decimalChar;
    // Every cell is reported changed, so views fetch the text again with the new decimal
    // character. With no rows there is no cell to name.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString StatisticsModel::Text(int row, int column) const {
    const Cell cell = CellOf(rows_[static_cast<size_t>(row)], column);
    if (const auto* text = std::get_if<std::string>(&cell))
        return QString::fromStdString(*text);
    if (const auto* count = std::get_if<double>(&cell))
        return QString::number(static_cast<qulonglong>(*count));
    const auto& number = std::get<std::optional<double>>(cell);
    if (!number)
        return {};
    // Six significant digits: 12.345678 shows as "12.3457", or "12,3457" with ','.
    QString text = QString::number(*number, 'g', 6);
    return decimalChar_ == '.' ? text : text.replace(QLatin1Char('.'), QLatin1Char(decimalChar_));
}

StatisticsModel::CellValue StatisticsModel::Value(int row, int column) const {
    const Cell cell = CellOf(rows_[static_cast<size_t>(row)], column);
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    if (const auto* count = std::get_if<double>(&cell))
        return *count;
    if (const auto& number = std::get<std::optional<double>>(cell))
        return *number;
    // A missing number gives monostate, which export writes as an empty field or a blank cell.
    return std::monostate{};
}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    // Columns after Unit hold numbers and are aligned right.
    if (role == Qt::TextAlignmentRole && index.column() > Unit)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The limits' columns carry the short names the charts show, the full one as tool tip.
    if (role == Qt::ToolTipRole && section == Lower)
        return TranslateQ("Untere Toleranzgrenze");
    if (role == Qt::ToolTipRole && section == Upper)
        return TranslateQ("Obere Toleranzgrenze");
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case Key:
            return TranslateQ("Merkmal");
        case Unit:
            return TranslateQ("Einheit");
        case Count:
            // "n", "Cp" and "Cpk" are the same in every language and are not translated.
            return QStringLiteral("n");
        case Mean:
            return TranslateQ("Mittelwert");
        case Sd:
            return TranslateQ("Standardabweichung");
        case Min:
            return TranslateQ("Minimum");
        case Max:
            return TranslateQ("Maximum");
        case Lower:
            return TranslateQ("UTG");
        case Upper:
            return TranslateQ("OTG");
        case Cp:
            return QStringLiteral("Cp");
        case Cpk:
            return QStringLiteral("Cpk");
        case Below:
            return TranslateQ("Darunter");
        default:
            return TranslateQ("Darüber");
    }
}

void StatisticsModel::sort(int column, Qt::SortOrder order) {
    // A column outside the table leaves the order unchanged and sends no layout signal.
    if (column < 0 || column >= ColumnCount)
        return;
    // Views are told before rows_ changes so they can store their persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const bool ascending = order == Qt::AscendingOrder;
    std::vector<size_t> sorted(rows_.size());
    std::iota(sorted.begin(), sorted.end(), size_t{0});
    // The stable sort keeps rows that compare equal in their current order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
        return Before(CellOf(rows_[a], column), CellOf(rows_[b], column), ascending);
    });
    std::vector<StatisticsRow> rows;
    rows.reserve(rows_.size());
    std::vector<int> placeOf(rows_.size());
    for (size_t place = 0; place < sorted.size(); ++place) {
        rows.push_back(std::move(rows_[sorted[place]]));
        // placeOf maps each old row to its new place. Rows A, B, C sorted to C, A, B give sorted
        // 2, 0, 1 and placeOf 1, 2, 0, so a selection on old row 0 (A) moves to row 1.
        placeOf[sorted[place]] = static_cast<int>(place);
    }
    rows_ = std::move(rows);
    // The selection and the current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& old : from)
        to << index(placeOf[static_cast<size_t>(old.row())], old.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StatisticsModel::Retranslate() {
    // Makes views fetch every header title again in the current language.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

}  // namespace scopra
