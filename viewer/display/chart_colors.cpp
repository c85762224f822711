#include "display/chart_colors.h"

namespace scopra {
namespace {
CurveColors g_settingsColors;
}

void SetSettingsCurveColors(CurveColors colors) {
    g_settingsColors = colors;
}

CurveColors SettingsCurveColors() {
    return g_settingsColors;
}

CurveColors SchemeCurveColors(int scheme) {
    switch (scheme) {
        case 1:
            return g_settingsColors;
        case 2:
            return {0xA0A0A0, 0xD0D0D0};
        default:
            return {kChartBlack, kChartBlack};
    }
}

}  // namespace scopra
