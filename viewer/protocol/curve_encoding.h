// The measured curve of a protocol: CHART "Param" and the encoded rows Row1, Row2, ... .
//
// Row encodings (Param token 11; anything other than 2, 3 or 4 means 1):
//   1  blank-separated hexadecimal tokens x1 y1 x2 y2 ...; X is the low 16 bits as a signed
//      16-bit value; Y likewise, except that a Y written with at most three hexadecimal
//      digits is a 12-bit two's complement value (FFF is -1, 800 is -2048) while a Y of four
//      or more digits keeps its 16-bit meaning (0800 is 2048, F800 is -2048).
//   2  base64 digit groups without separators: 2 digits X, 2 digits Y
//   3  3 digits X, 2 digits Y
//   4  3 digits X, 3 digits Y
// Base64 digits are the standard alphabet, first digit least significant; a character
// outside the alphabet counts as 0. A group of three digits is a 16-bit two's complement
// value, a shorter group (also one the end of the row cuts short) a 12-bit one.
//
// A row yields at most kRowCapacity points: in every encoding the points after the
// twentieth are dropped, as the device never writes more and every reader of the suite holds
// no more per row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/measurement_protocol.h"
#include "protocol/protocol_ini.h"

namespace scopra {

struct RawPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const RawPoint&) const = default;
};

inline constexpr size_t kRowCapacity = 20;
using RawRow = std::array<RawPoint, kRowCapacity>;

// 1 to 4; any other value is read as 1.
int32_t NormalizeEncoding(int32_t encoding);

// The value of one base64 digit; characters outside the alphabet give 0.
int32_t Base64DigitValue(char c);

// The value of a group of base64 digits, first digit least significant (digit k counts
// 64^k); an empty group is 0. Meant for up to five digits; longer groups wrap at 32 bits.
int32_t DecodeDigits(std::string_view group);

// When bit `bit` (0 to 31) of `value` is set, every bit from `bit` up to 31 is set.
int32_t SignExtend(int32_t value, int bit);

// Decodes one row into `out` and returns the number of points (0 to kRowCapacity). No heap
// allocation.
size_t DecodeRow(std::string_view row, int32_t encoding, RawRow& out);

namespace detail {
// Encoding 1 through the token reader, as the format states it. DecodeRow takes a single-pass
// shortcut for rows of hexadecimal digits and blanks only; this is the reference it must
// equal, and the way every other row goes.
size_t DecodeHexRowByTokens(std::string_view row, RawRow& out);
}  // namespace detail

// (raw + offset) * factor - subtrahend in double precision.
inline double ScaleRaw(int32_t raw, double offset, double factor, double subtrahend) {
    return (static_cast<double>(raw) + offset) * factor - subtrahend;
}

// CHART "Param": six scaling numbers, the stored count, a presence token, an unused integer,
// the requested count and the encoding. When the presence token is empty, or a token after
// it is missing, the requested count is 8000 and the encoding 1.
CurveParameters ParseCurveParameters(std::string_view param);

// The curve from CHART Row1, Row2, ...: reading stops at the first row that yields no point
// (a missing row yields none); points are scaled and appended while fewer than storedCount
// have been taken, later ones are dropped.
std::vector<CurvePoint> AssembleCurve(const ProtocolIni& protocol,
                                      const CurveParameters& parameters);

}  // namespace scopra
