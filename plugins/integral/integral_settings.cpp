/*
 * Reads the Integral settings: labels from GENERAL and the calculation from DEFAULT. Reals go
 * through ParseSettingsReal with the decimal point that UserDecimalPoint finds in the user's
 * locale. A real that is missing or fails to parse keeps its default.
 */
#include "plugins/integral/integral_settings.h"

#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): locale_t and newlocale are POSIX

#include <charconv>
#include <cmath>
#include <string>

namespace scopra::integral {

std::optional<double> ParseSettingsReal(std::string_view text, char decimalPoint) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    // Only spaces are trimmed, and text of spaces alone was already rejected, so find_last_not_of
    // cannot return npos here.
    size_t end = text.find_last_not_of(' ') + 1;
    std::string number(text.substr(begin, end - begin));
    // One leading "+" is dropped because from_chars accepts only a minus sign, so "++1" still
    // fails.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    // from_chars reads the C form; the user's separator is turned into ".", but only when the
    // text holds no "." already (which would make it a grouped or a mixed form).
    if (decimalPoint != '.' && number.find('.') == std::string::npos) {
        // Only the first separator is converted. With "," as the separator, "1,5" becomes "1.5",
        // while "1,5,0" keeps a comma and fails the end check.
        size_t separator = number.find(decimalPoint);
        if (separator != std::string::npos)
            number[separator] = '.';
    }
    double value = 0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    auto [stop, error] = std::from_chars(first, last, value);
    // stop != last rejects trailing text such as "1.5x", and a value like 1e999 comes back as out
    // of range.
    if (error != std::errc() || stop != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

char UserDecimalPoint() {
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (locale == nullptr)
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    // A radix of more than one character cannot fit a char, so it falls back to "." just as an
    // empty one does.
    char point = radix != nullptr && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
    freelocale(locale);
    return point;
}

IntegralSettings ReadIntegralSettings(const ProtocolIni& ini, char decimalPoint) {
    IntegralSettings s;
    constexpr std::string_view kGeneral = "GENERAL";
    s.minimumLabel = ini.ReadString(kGeneral, "Minimum", s.minimumLabel);
    s.maximumLabel = ini.ReadString(kGeneral, "Maximum", s.maximumLabel);
    s.areaLabel = ini.ReadString(kGeneral, "Area", s.areaLabel);
    s.referenceLabel = ini.ReadString(kGeneral, "Reference", s.referenceLabel);
    s.widthLabel = ini.ReadString(kGeneral, "Width", s.widthLabel);

    constexpr std::string_view kDefault = "DEFAULT";
    // A key that is present but cannot be parsed also yields the fallback, so a bad MinArea keeps
    // 0.
    auto real = [&](std::string_view key, double fallback) {
        std::optional<std::string_view> text = ini.FindValue(kDefault, key);
        return text ? ParseSettingsReal(*text, decimalPoint).value_or(fallback) : fallback;
    };
    s.componentMask = ini.ReadString(kDefault, "Component", s.componentMask);
    s.minArea = real("MinArea", s.minArea);
    s.maxArea = real("MaxArea", s.maxArea);
    s.style = ini.ReadInteger(kDefault, "Style", s.style);
    s.offset = real("Offset", s.offset);
    return s;
}

}  // namespace scopra::integral
