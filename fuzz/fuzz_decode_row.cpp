// Row decoding in every encoding: the first byte picks the encoding, the rest is the row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/curve_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace scopra;
    if (size == 0)
        return 0;
    const int32_t encoding = static_cast<int32_t>(data[0] % 6);
    std::string_view row(reinterpret_cast<const char*>(data + 1), size - 1);
    RawRow points;
    size_t count = DecodeRow(row, encoding, points);
    if (count > kRowCapacity)
        __builtin_trap();
    // Digit groups: one point per started group pair, up to the row's capacity.
    if (encoding >= 2 && encoding <= 4) {
        size_t pair = encoding == 2 ? 4 : encoding == 3 ? 5 : 6;
        size_t expected = (row.size() + pair - 1) / pair;
        if (count != std::min(expected, kRowCapacity))
            __builtin_trap();
        for (size_t i = 0; i < count; ++i) {
            if (points[i].x < -32768 || points[i].x > 262143 || points[i].y < -32768 ||
                points[i].y > 262143)
                __builtin_trap();
        }
    } else {
        // The single-pass shortcut for plain rows must equal the token reader's reading.
        RawRow reference;
        if (detail::DecodeHexRowByTokens(row, reference) != count ||
            !std::equal(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count),
                        reference.begin()))
            __builtin_trap();
        for (size_t i = 0; i < count; ++i) {
            if (points[i].x < -32768 || points[i].x > 32767 || points[i].y < -32768 ||
                points[i].y > 32767)
                __builtin_trap();
        }
    }
    return 0;
}
