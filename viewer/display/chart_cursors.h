// Mouse cursors of the chart tools.
#pragma once

#include <QCursor>

#include "chart/chart_types.h"

namespace scopra {

QCursor ChartCursorShape(ChartCursor cursor);

}  // namespace scopra
