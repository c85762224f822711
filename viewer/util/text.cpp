#include "text.h"

#include <algorithm>

namespace scopra {

std::string_view TrimFillerView(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsFiller(text[begin]))
        ++begin;
    while (end > begin && IsFiller(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string TrimFiller(std::string_view text) {
    return std::string(TrimFillerView(text));
}

std::string TokenText(std::string_view token) {
    // "_" and blank are both filler, so trimming before or after the replacement is the same.
    std::string text(TrimFillerView(token));
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = ToUpperAscii(c);
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace scopra
