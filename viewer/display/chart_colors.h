// The curve colours of the three colour schemes. Scheme 1 takes the IO and NIO colours of
// the settings from a source the program installs (green and red until then).
#pragma once

#include <functional>

#include "display/chart_types.h"

namespace scopra {

struct CurveColors {
    ChartColor good = kChartGreen;
    ChartColor bad = kChartRed;
};

// The settings' colours are asked for each time a curve is coloured, so a change in the
// preferences shows with the next protocol. An empty source restores green and red.
void SetCurveColorSource(std::function<CurveColors()> source);
// A fixed pair (for tools and tests).
void SetSettingsCurveColors(CurveColors colors);
CurveColors SettingsCurveColors();

// 1: the settings colours; 2: grey shades for printing; any other scheme: black.
CurveColors SchemeCurveColors(int scheme);

}  // namespace scopra
