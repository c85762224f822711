// The texts the plug-in libraries write: result and value lines of a PLUGIN<n> section, and
// numbers in fixed-point notation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "plugins/common/fixed_point.h"

namespace scopra::plugin {

// Names, links, units and labels are cut to this many characters before they are sanitised.
inline constexpr size_t kPluginTokenLimit = 31;

// One token that the viewer's token reader gives back: filler (control characters, blanks
// and "_") removed from both ends, inner blanks written as "_", an empty text as "_".
std::string SanitizeToken(std::string_view text);

// "<verdict> <name>[ <link>]", name and link cut and sanitised, the link left out when empty.
std::string PluginResultText(int32_t verdict, std::string_view name, std::string_view link);

// The value of a PLUGIN<n> "Value<k>" line, as the type code says how to write it: 1 and 2
// an integer, 3 a real with six decimals, 4 a sanitised text; any other code writes "0".
using PluginValueData = std::variant<int64_t, double, std::string_view>;

// "<type> <value> <unit> <label>", unit and label cut and sanitised.
std::string PluginValueText(int32_t typeCode, const PluginValueData& value, std::string_view unit,
                            std::string_view label);

}  // namespace scopra::plugin
