/*
 * Builds the display text of a plug-in value: type 3 numbers are formatted through the general
 * axis format, every other type shows its stored text, and the unit follows after one blank.
 */
#include "measurement_protocol.h"

#include "util/number_format.h"

namespace scopra {

std::string PluginValueWithoutUnit(const PluginValue& value, const NumberFormat& format) {
    return value.type == 3 ? FormatByAxis(format, "", AxisClass::General, value.number)
                           : value.value;
}

std::string PluginValueText(const PluginValue& value, const NumberFormat& format) {
    std::string text = PluginValueWithoutUnit(value, format);
    if (!value.unit.empty()) {
        text += ' ';
        text += value.unit;
    }
    // The cut counts bytes and also trims the unit.
    if (text.size() > kPluginTextLimit)
        text.resize(kPluginTextLimit);
    return text;
}

}  // namespace scopra
