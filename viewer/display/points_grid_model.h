// The rows of the points grid: number, X and Y of each curve point, formatted when a row is
// shown, and empty rows up to the grid's row count. Filling the model costs nothing per
// point, so a curve of 8000 points shows at once.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "protocol/measurement_protocol.h"
#include "util/number_format.h"

namespace scopra {

class PointsGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit PointsGridModel(QObject* parent = nullptr);

    // `rows` counts the data rows (the header row of the grid is the view's header). The
    // points are shown in the protocol's format (with its automatic decimals) and units.
    void SetPoints(std::vector<CurvePoint> points, int rows, const NumberFormat& format,
                   std::string unitX, std::string unitY);
    void SetRowCount(int rows);
    void Clear(int rows);
    int PointCount() const { return static_cast<int>(points_.size()); }
    // The text of a cell as shown (row 0 is the first point).
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void SetHeaders(const QString& x, const QString& y);

  private:
    std::vector<CurvePoint> points_;
    int rows_ = 99;
    NumberFormat format_;
    std::string unitX_;
    std::string unitY_;
    QString headerX_;
    QString headerY_;
};

}  // namespace scopra
