/*
 * Holds the plug-ins' real conversion and a token buffer that owns a copy of its text and reads it
 * through a PluginTokenCursor. Each Next call consumes one token. The integer and real readers
 * turn "_" into blanks before converting, and they copy only when an underscore is present.
 */
#include "plugin_tokens.h"

#include <algorithm>
#include <charconv>

#include "util/numbers.h"

namespace scopra::plugin {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string UnderscoresToBlanks(std::string_view raw) {
    std::string token(raw);
    std::replace(token.begin(), token.end(), '_', ' ');
    return token;
}

}  // namespace

double PluginRealValue(std::string_view text) {
    if (text.empty())
        return 0.0;
    // The kept characters are written from the back of this string, so they end up in order at its
    // end. At most one character is kept for each input character, so the writes stay inside it.
    std::string rebuilt(text.size(), '\0');
    size_t length = 0;
    bool pointPlaced = false;
    // Scanning backwards makes the last non-digit the decimal point: in "1.234,5" the "," becomes
    // "." and the earlier "." is dropped, giving "1234.5".
    for (size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c == '-' || IsDigit(c)) {
            rebuilt[rebuilt.size() - 1 - length++] = c;
        } else if (!pointPlaced) {
            rebuilt[rebuilt.size() - 1 - length++] = '.';
            pointPlaced = true;
        }
    }
    const char* begin = rebuilt.data() + rebuilt.size() - length;
    double value = 0.0;
    // The fixed format reads no exponent. A text with no valid beginning, such as "abc", which
    // becomes ".", fails and gives 0.
    auto result = std::from_chars(begin, begin + length, value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

void PluginTokenBuffer::SetTokenText(std::string_view text) {
    buffer_.assign(text);
    // The cursor views buffer_, so it must be rebuilt after each assign; views returned earlier
    // are no longer valid.
    cursor_ = PluginTokenCursor(buffer_);
}

std::string_view PluginTokenBuffer::NextRaw() {
    return cursor_.NextRaw();
}

std::string PluginTokenBuffer::NextToken() {
    return UnderscoresToBlanks(NextRaw());
}

int32_t PluginTokenBuffer::NextInteger() {
    std::string_view raw = NextRaw();
    if (raw.find('_') == std::string_view::npos)
        return ParseInt(raw);
    return ParseInt(UnderscoresToBlanks(raw));
}

double PluginTokenBuffer::NextReal() {
    // "_" becomes a blank, which the conversion treats like any other non-digit.
    std::string_view raw = NextRaw();
    if (raw.find('_') == std::string_view::npos)
        return PluginRealValue(raw);
    return PluginRealValue(UnderscoresToBlanks(raw));
}

}  // namespace scopra::plugin
