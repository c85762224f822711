// The open dialog's image list "Symbols": five 16 by 16 icons for the rows and the column
// headers of both lists.
#pragma once

#include <QIcon>

namespace scopra {

enum ListSymbol {
    kSymbolFolder = 0,
    kSymbolProtocolIo = 1,
    kSymbolProtocolNio = 2,
    kSymbolSortAscending = 3,   // triangle up
    kSymbolSortDescending = 4,  // triangle down
};

const QIcon& ListSymbolIcon(ListSymbol symbol);

}  // namespace scopra
