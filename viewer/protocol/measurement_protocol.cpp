#include "measurement_protocol.h"

namespace scopra {

std::string PluginValueText(const PluginValue& value) {
    std::string text = value.value;
    if (!value.unit.empty()) {
        text += ' ';
        text += value.unit;
    }
    if (text.size() > kPluginTextLimit)
        text.resize(kPluginTextLimit);
    return text;
}

}  // namespace scopra
