/*
 * Gives the two curve colours of a colour scheme: the passed settings colours, two fixed greys, or
 * black for both.
 */
#include "chart/chart_colors.h"

namespace scopra {

CurveColors SchemeCurveColors(int scheme, CurveColors settingsColors) {
    switch (scheme) {
        case 1:
            return settingsColors;
        case 2:
            return {0xA0A0A0, 0xD0D0D0};
        default:
            return {kChartBlack, kChartBlack};
    }
}

}  // namespace scopra
