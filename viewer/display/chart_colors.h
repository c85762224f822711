// The curve colours of the three colour schemes. Scheme 1 takes the IO and NIO colours of
// the settings; the program installs them when its settings are applied.
#pragma once

#include "display/chart_types.h"

namespace scopra {

struct CurveColors {
    ChartColor good = kChartGreen;
    ChartColor bad = kChartRed;
};

void SetSettingsCurveColors(CurveColors colors);
CurveColors SettingsCurveColors();

// 1: the settings colours; 2: grey shades for printing; any other scheme: black.
CurveColors SchemeCurveColors(int scheme);

}  // namespace scopra
