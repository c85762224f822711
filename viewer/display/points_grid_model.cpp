/*
 * Holds one curve's points and formats a cell only when the view asks for it, through CellText.
 * The row count is kept apart from the points: rows past the last point stay empty, and points
 * past rows_ are not shown. Each setter resets the model, so attached views re-read every row.
 */
#include "display/points_grid_model.h"

#include "util/numbers.h"

namespace scopra {

PointsGridModel::PointsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void PointsGridModel::SetPoints(std::vector<CurvePoint> points, int rows,
                                const NumberFormat& format, std::string unitX, std::string unitY) {
    beginResetModel();
    points_ = std::move(points);
    // A negative row count is taken as 0.
    rows_ = std::max(0, rows);
    format_ = format;
    unitX_ = std::move(unitX);
    unitY_ = std::move(unitY);
    endResetModel();
}

void PointsGridModel::SetRowCount(int rows) {
    beginResetModel();
    rows_ = std::max(0, rows);
    endResetModel();
}

void PointsGridModel::Clear(int rows) {
    beginResetModel();
    points_.clear();
    rows_ = std::max(0, rows);
    endResetModel();
}

QString PointsGridModel::CellText(int row, int column) const {
    // Rows beyond the last point give empty text, so the grid can show blank rows up to rows_.
    if (row < 0 || row >= rows_ || static_cast<size_t>(row) >= points_.size()) {
        return {};
    }
    const CurvePoint& p = points_[static_cast<size_t>(row)];
    switch (column) {
        case 0:
            // Column 0 numbers the rows from 1, so row 0 shows "1".
            return QString::fromStdString(IntText(row + 1));
        case 1:
            return QString::fromStdString(FormatByAxis(format_, unitX_, AxisClass::X, p.x));
        case 2:
            return QString::fromStdString(FormatByAxis(format_, unitY_, AxisClass::Y, p.y));
        default:
            return {};
    }
}

int PointsGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int PointsGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant PointsGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return CellText(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant PointsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    switch (section) {
        case 1:
            return headerX_;
        case 2:
            return headerY_;
        default:
            // Column 0 and any unknown section get an empty caption.
            return QString();
    }
}

void PointsGridModel::SetHeaders(const QString& x, const QString& y) {
    headerX_ = x;
    headerY_ = y;
    // Only sections 1 and 2 carry captions, so only they are announced as changed.
    emit headerDataChanged(Qt::Horizontal, 1, 2);
}

}  // namespace scopra
