// The room of the viewer's points grid: a place in the side column that takes whatever height
// the column has left and asks for none itself. The grid lies in it at the height the window
// gives, so a taller grid can never make the window taller.
#pragma once

#include <QWidget>

namespace scopra {

class PointsGridRoom : public QWidget {
    Q_OBJECT

  public:
    explicit PointsGridRoom(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

    // Lays `grid` (a child of this room) over the room's width at `height`; 0 hides it.
    void PlaceGrid(QWidget* grid, int height) const;

  signals:
    void roomChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace scopra
