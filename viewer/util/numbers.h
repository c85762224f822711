// Lenient number parsing and small integer/text conversions. None of these functions fails:
// malformed text yields a number (usually 0 or the value of its valid beginning), because
// protocols from the field must always be readable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scopra {

namespace detail {
constexpr std::array<int8_t, 256> MakeHexDigitTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
    return table;
}

// A table instead of range tests: curve rows hold thousands of hexadecimal tokens whose digits
// switch between letters and figures at random, which range tests mispredict.
inline constexpr std::array<int8_t, 256> kHexDigits = MakeHexDigitTable();
}  // namespace detail

// The value of a hexadecimal digit, or -1 for any other character.
inline int HexDigitValue(char c) {
    return detail::kHexDigits[static_cast<unsigned char>(c)];
}

std::string IntText(int64_t n);

// The magnitude of n padded on the left to `width` (zeros or blanks); the sign stands outside
// the width: PaddedIntText(-5, 3, true) is "-005". Never cuts.
std::string PaddedIntText(int64_t n, int width, bool zeroPad);

// Leading blanks, optional sign, then decimal digits, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X". Stops at the first character that does not fit. Hexadecimal keeps the
// low 32 bits (FFFFFFFF is -1); decimal values beyond 32 bits saturate at the range limits.
int32_t ParseInt(std::string_view text);

// ParseInt with "$" put in front unless the text starts with it.
int32_t ParseHex(std::string_view text);

// Point or comma as decimal mark (the last non-digit of the mantissa serves as the mark),
// exponent after "E", "e" or "^". An empty text gives 0.
double ParseFloat(std::string_view text);

// The strict integer form of INI values: optional leading blanks, optional sign, decimal
// digits in the signed 32-bit range, or 1 to 8 hexadecimal digits after "$", "x", "X", "0x",
// "0X" (the 32-bit pattern). Anything else, trailing blanks included, gives no value.
std::optional<int32_t> ParseIniInt(std::string_view text);

inline bool IsBitSet(uint32_t value, int bit) {
    return bit >= 0 && bit < 32 && ((value >> bit) & 1u);
}
inline uint32_t SetBit(uint32_t value, int bit) {
    return bit >= 0 && bit < 32 ? value | (1u << bit) : value;
}

// "0x" and eight lower-case hexadecimal digits of the 32-bit pattern (-1 gives 0xffffffff).
std::string HexCodeText(int32_t n);

// h:mm:ss when there are hours, else m:ss, with `separator` between the fields.
std::string DurationText(int64_t seconds, char separator = ':');

// Rounds x to a step derived from the magnitude of `reference` (halves to the even
// neighbour); a zero reference returns x unchanged.
double RoundToNiceStep(double reference, double x);

}  // namespace scopra
