// The viewer's image list, drawn as vectors so that it is sharp at 16 pixels and on high-DPI
// screens: 0 green smiling face (IO), 1 red frowning face (NIO), 2 grey neutral face (not
// present), 3 grey triangle up (sorted ascending), 4 grey triangle down (sorted descending).
#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

namespace scopra {

constexpr int kResultIconCount = 5;

// Paints icon `index` into `rect` (a square); an index outside 0..4 paints nothing.
void PaintResultIcon(QPainter& painter, const QRectF& rect, int index);

// The icon as a QIcon that renders itself at any size; a null icon outside 0..4.
QIcon ResultIcon(int index);

}  // namespace scopra
