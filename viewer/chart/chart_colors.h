// The curve colours of the three colour schemes. Scheme 1 takes the IO and NIO colours of
// the settings, which the chart's owner passes in (green and red until then).
#pragma once

#include "chart/chart_types.h"

namespace scopra {

struct CurveColors {
    ChartColor good = kChartGreen;
    ChartColor bad = kChartRed;
};

// 1: the settings colours; 2: grey shades for printing; any other scheme: black.
CurveColors SchemeCurveColors(int scheme, CurveColors settingsColors);

}  // namespace scopra
