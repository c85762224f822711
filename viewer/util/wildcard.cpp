#include "wildcard.h"

#include <algorithm>
#include <string>

namespace scopra {
namespace {

// Upper case of a Windows-1252 byte: the ASCII letters, the accented letters 0xE0 to 0xFE
// (except the division sign 0xF7) and the four letters whose capitals lie in 0x80 to 0x9F.
char UpperCp1252(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 32);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 32);
    switch (b) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return c;
    }
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperCp1252);
    return upper;
}

// Patterns with one "*" and no "?" after it keep the long-standing rule: the part after the
// "*" is looked for at its first occurrence in the rest of the text, and the text matches
// only when that occurrence is its ending. So *123 does not match 123123.
bool MatchSingleStar(std::string_view text, std::string_view pattern) {
    size_t star = pattern.find('*');
    std::string_view head = pattern.substr(0, star);
    if (text.size() < head.size())
        return false;
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] != '?' && head[i] != text[i])
            return false;
    }
    if (star == std::string_view::npos)
        return text.size() == head.size();
    std::string_view tail = pattern.substr(star + 1);
    std::string_view rest = text.substr(head.size());
    if (tail.empty())
        return true;
    size_t first = rest.find(tail);
    return first != std::string_view::npos && first + tail.size() == rest.size();
}

// The common reading: "*" any run of characters (also none), "?" exactly one character.
bool MatchGlob(std::string_view text, std::string_view pattern) {
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::string_view::npos;
    size_t starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view text, std::string_view pattern) {
    std::string upperText = Upper(text);
    std::string upperPattern = Upper(pattern);
    size_t star = upperPattern.find('*');
    bool singleStar = star == std::string::npos ||
                      upperPattern.find_first_of("*?", star + 1) == std::string::npos;
    return singleStar ? MatchSingleStar(upperText, upperPattern)
                      : MatchGlob(upperText, upperPattern);
}

}  // namespace scopra
