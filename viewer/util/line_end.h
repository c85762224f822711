// Where a line of single-byte text ends: the INI reader and the search's head reader split
// protocol text the same way (a line ends at CR or LF).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace scopra {

// The position of the first CR or LF at or after `pos`, or the text's size. A plain loop: the
// set search of find_first_of costs a library call per character.
inline size_t FindLineEnd(std::string_view text, size_t pos) {
    const char* data = text.data();
    const size_t size = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: a byte equal to CR or LF becomes zero after the XOR, and the
        // lowest zero byte is found exactly by the borrow trick.
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kHighs = 0x8080808080808080ull;
        while (pos + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + pos, 8);
            const uint64_t cr = word ^ (kOnes * '\r');
            const uint64_t lf = word ^ (kOnes * '\n');
            const uint64_t hit = ((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs);
            if (hit != 0)
                return pos + static_cast<size_t>(std::countr_zero(hit) >> 3);
            pos += 8;
        }
    }
    while (pos < size && data[pos] != '\r' && data[pos] != '\n')
        ++pos;
    return pos;
}

}  // namespace scopra
