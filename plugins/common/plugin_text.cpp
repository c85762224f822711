/*
 * Writes the result and value lines that plug-ins put into a PLUGIN<n> section. Each name, link,
 * unit and label is first cut to kPluginTokenLimit characters and then sanitised, so it reads back
 * as exactly one token. A value arrives as an integer, a real or a text and is converted to
 * whatever form its type code asks for, so every line keeps its fixed number of fields.
 */
#include "plugins/common/plugin_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "plugins/common/plugin_tokens.h"
#include "util/numbers.h"
#include "util/text.h"

namespace scopra::plugin {
namespace {

std::string_view Cut(std::string_view text) {
    // The cut comes before sanitising, so leading filler counts against the 31 characters and may
    // leave fewer visible ones.
    return text.substr(0, kPluginTokenLimit);
}

int64_t AsInteger(const PluginValueData& value) {
    if (const auto* integer = std::get_if<int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        if (!std::isfinite(*real))
            return 0;
        // Truncation goes toward zero (-2.7 gives -2). The clamp keeps the value inside the
        // int64_t range (about ±9.22e18), so the cast is defined; NaN and infinities are caught
        // above and give 0.
        return static_cast<int64_t>(std::clamp(std::trunc(*real), -9.2e18, 9.2e18));
    }
    return ParseInt(std::get<std::string_view>(value));
}

double AsReal(const PluginValueData& value) {
    if (const auto* integer = std::get_if<int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    // Text goes through the plug-ins' own real conversion, so "1,5" gives 1.5.
    return PluginRealValue(std::get<std::string_view>(value));
}

std::string AsText(const PluginValueData& value) {
    if (const auto* integer = std::get_if<int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return FixedPointText(*real, 6);
    return std::string(std::get<std::string_view>(value));
}

}  // namespace

std::string SanitizeToken(std::string_view text) {
    std::string token(TrimFillerView(text));
    if (token.empty())
        return "_";
    for (char& c : token) {
        // Only the space character is replaced here; the other filler is removed by the trim, and
        // only at the ends.
        if (c == ' ')
            c = '_';
    }
    return token;
}

std::string PluginResultText(int32_t verdict, std::string_view name, std::string_view link) {
    // For example, verdict 1 with the name "Max force" and no link gives "1 Max_force".
    std::string text = std::to_string(verdict) + ' ' + SanitizeToken(Cut(name));
    if (!link.empty())
        text += ' ' + SanitizeToken(Cut(link));
    return text;
}

std::string PluginValueText(int32_t typeCode, const PluginValueData& value, std::string_view unit,
                            std::string_view label) {
    std::string text = std::to_string(typeCode) + ' ';
    switch (typeCode) {
        case 1:
        case 2:
            text += std::to_string(AsInteger(value));
            break;
        case 3:
            text += FixedPointText(AsReal(value), 6);
            break;
        case 4:
            // An integer 42 becomes "42"; a real is written with six decimals before it is
            // sanitised.
            text += SanitizeToken(AsText(value));
            break;
        default:
            // An unknown code still writes a value field, so unit and label stay the third and
            // fourth tokens.
            text += '0';
            break;
    }
    text += ' ' + SanitizeToken(Cut(unit));
    text += ' ' + SanitizeToken(Cut(label));
    return text;
}

}  // namespace scopra::plugin
