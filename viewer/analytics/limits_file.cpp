/*
 * Parses tab-separated limit lines into a map from key to Limits. ParseLimits cuts the text into
 * lines, trims each, splits it at tabs with SplitTabs and reads the second and third fields
 * through ParseLimit. It stops at the first bad line, which it reports with its 1-based number and
 * trimmed text.
 */
#include "limits_file.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace scopra {
namespace {

// Only spaces and carriage returns are trimmed, so a leading tab on a line leaves an empty key and
// the line fails.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// An empty field is no limit; anything but a whole finite number fails.
bool ParseLimit(std::string_view field, std::optional<double>& limit) {
    field = TrimBlanks(field);
    if (field.empty())
        return true;
    // from_chars takes no leading plus sign, so one is dropped here: "+2.5" reads as 2.5.
    if (field.front() == '+')
        field.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be read and the value finite: "2.5mm" fails at the unread "mm", and
    // "inf" or "nan" fail the finiteness check.
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return false;
    limit = value;
    return true;
}

// N tabs give N + 1 fields, empty ones included: "k\t\t3" gives "k", "" and "3".
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

std::variant<std::map<std::string, Limits>, LimitsLineError> ParseLimits(std::string_view text) {
    std::map<std::string, Limits> limits;
    // Blank lines are counted too, so the reported number is the line's place in the text.
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::string_view line = TrimBlanks(raw);
        if (line.empty())
            continue;
        const std::vector<std::string_view> fields = SplitTabs(line);
        Limits entry;
        const std::string_view key = TrimBlanks(fields[0]);
        const bool parsed = fields.size() <= 3 && !key.empty() &&
                            (fields.size() < 2 || ParseLimit(fields[1], entry.lower)) &&
                            (fields.size() < 3 || ParseLimit(fields[2], entry.upper));
        if (!parsed)
            return LimitsLineError{number, std::string(line)};
        // A key seen again replaces the earlier entry; a line with only a key stores an entry
        // without limits.
        limits[std::string(key)] = entry;
    }
    return limits;
}

}  // namespace scopra
