/*
 * Converts between Windows-1252 bytes and UTF-8, one character at a time. Bytes below 0x80 pass
 * unchanged, 0x80 to 0x9F go through kHigh, and 0xA0 to 0xFF are their own code point. The reverse
 * decodes each UTF-8 sequence and writes one byte per character, with '?' where the code page has
 * none.
 */
#include "codepage.h"

#include <array>
#include <cstdint>

namespace scopra {
namespace {

// Unicode code points of the Windows-1252 bytes 0x80 to 0x9F (0 where the code page has
// none; such bytes map to the C1 control of the same value, as most converters do).
constexpr std::array<uint16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, which is enough because its only caller passes values up to 0xFF or
// kHigh entries; 0xE4 gives 0xC3 0xA4.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            AppendUtf8(out, kHigh[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = 0;
        size_t length = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            length = 3;
        } else {
            // A four-byte lead skips its whole sequence and yields one '?'. A stray continuation
            // byte, or a sequence cut off at the end, skips one byte.
            length = (b & 0xF8) == 0xF0 ? 4 : 1;
            cp = 0xFFFD;
        }
        i += length;
        // Decoding 0xC3 0xA4 gives (0x03 << 6) | 0x24 = 0xE4, which is written as the single byte
        // 0xE4.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // Searches the 32 entries, and the match at index k becomes byte 0x80 + k. 0xFFFD, or any
        // code point not in the table, stays '?'.
        char mapped = '?';
        for (size_t k = 0; k < kHigh.size(); ++k) {
            if (kHigh[k] == cp)
                mapped = static_cast<char>(0x80 + k);
        }
        out += mapped;
    }
    return out;
}

}  // namespace scopra
