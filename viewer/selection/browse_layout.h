// The split of the browse page between the folder tree and the list, from the dialog's outer
// width: the tree takes the smaller part of a golden section, at least 255 pixels.
#pragma once

namespace scopra {

struct BrowsePanes {
    int treeWidth = 0;
    int listLeft = 0;  // from the tree's left edge
    int listWidth = 0;
};

BrowsePanes BrowsePaneLayout(int outerWidth);

}  // namespace scopra
