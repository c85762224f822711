/*
 * Keeps one process-wide source for the settings' curve colours, which is either an installed
 * function or a fixed pair. SchemeCurveColors picks a scheme's colours, asking that source only
 * for scheme 1.
 */
#include "display/chart_colors.h"

#include <utility>

namespace scopra {
namespace {
// A function-local static, so the source exists before anyone installs one.
std::function<CurveColors()>& Source() {
    static std::function<CurveColors()> source;
    return source;
}
}  // namespace

void SetCurveColorSource(std::function<CurveColors()> source) {
    Source() = std::move(source);
}

void SetSettingsCurveColors(CurveColors colors) {
    Source() = [colors] { return colors; };
}

CurveColors SettingsCurveColors() {
    return Source() ? Source()() : CurveColors{};
}

CurveColors SchemeCurveColors(int scheme) {
    switch (scheme) {
        case 1:
            return SettingsCurveColors();
        case 2:
            return {0xA0A0A0, 0xD0D0D0};
        default:
            return {kChartBlack, kChartBlack};
    }
}

}  // namespace scopra
