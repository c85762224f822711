/*
 * Holds ASCII helpers that trim filler, fold case and compare names without regard to case, plus a
 * check of one UTF-8 sequence at the start of a byte run.
 */
#include "text.h"

#include <algorithm>
#include <cstdint>

namespace scopra {

std::string_view TrimFillerView(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsFiller(text[begin]))
        ++begin;
    // Because of the end > begin guard, text made only of filler yields an empty view.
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
    // Only a to z change. Bytes of 128 and above pass through untouched.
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

size_t ValidUtf8Length(std::string_view bytes) {
    if (bytes.empty())
        return 0;
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint32_t min = 0;
    // 0xC0 and 0xC1 are left out, because they could only start an overlong two-byte form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // The bits of the lead byte below its length marker.
    uint32_t cp = lead & (0x7Fu >> length);
    // A sequence cut short by the end of the bytes is invalid and returns 0.
    if (bytes.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (at(i) & 0x3Fu);
    }
    // This rejects overlong forms, values above U+10FFFF and surrogates. For example, E0 80 80
    // decodes to 0, which is below 0x800, so it returns 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace scopra
