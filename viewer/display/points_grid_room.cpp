/*
 * Places the grid by hand instead of through a layout; roomChanged after each resize lets the
 * owner work out a new height and call PlaceGrid.
 */
#include "display/points_grid_room.h"

#include <QResizeEvent>

namespace scopra {

PointsGridRoom::PointsGridRoom(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PointsGridRoom"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void PointsGridRoom::PlaceGrid(QWidget* grid, int height) const {
    // A height of 0 or less hides the grid instead of giving it an empty geometry.
    if (height <= 0) {
        grid->setVisible(false);
        return;
    }
    grid->setGeometry(0, 0, width(), height);
    grid->setVisible(true);
}

void PointsGridRoom::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit roomChanged();
}

}  // namespace scopra
