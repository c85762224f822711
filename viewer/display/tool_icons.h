// Icons of the chart tools, drawn as vectors: the measure tool (a crosshair over a point)
// and the zoom tool (a magnifying glass).
#pragma once

#include <QIcon>

namespace scopra {

QIcon MeasureToolIcon();
QIcon ZoomToolIcon();

}  // namespace scopra
