/*
 * Computes the browse page's split: the tree gets (outerWidth − 27) / 2.618, rounded half to even
 * and at least 255, and the list lies 9 pixels right of it.
 */
#include "selection/browse_layout.h"

#include <algorithm>
#include <cmath>

namespace scopra {
namespace {

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    long rounded = static_cast<long>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    return static_cast<int>(rounded);
}

}  // namespace

BrowsePanes BrowsePaneLayout(int outerWidth) {
    BrowsePanes panes;
    // For outerWidth 800: 773 / 2.618 ≈ 295.26 rounds to 295, so the list starts at 304 and is 478
    // wide.
    panes.treeWidth = std::max(255, RoundHalfEven((outerWidth - 27) / 2.618));
    panes.listLeft = panes.treeWidth + 9;
    panes.listWidth = outerWidth - panes.treeWidth - 27;
    return panes;
}

}  // namespace scopra
