// Writing curve rows: the inverse of the row decoding of the protocol reader. Raw samples
// are the converter values; a row carries at most 20 of them because the readers hold no
// more per row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scopra::archive {

struct RawSample {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const RawSample&) const = default;
};

inline constexpr int kMaxPointsPerRow = 20;

// The raw values a row of an encoding can carry. Encoding 1 carries 16-bit Y values, but
// only those of the 12-bit range are written with three digits.
struct RawLimits {
    int32_t xMin, xMax, yMin, yMax;
};
RawLimits EncodingLimits(int encoding);
bool FitsEncoding(RawSample sample, int encoding);

// One row of up to kMaxPointsPerRow samples (further samples are not written). Encoding 1:
// blank-separated hexadecimal tokens, X with four digits, Y with three when it lies in the
// 12-bit range, else four. Encodings 2 to 4: base64 digit groups without separators, first
// digit least significant. Any other encoding is written as encoding 1, as readers take it.
// Values outside the encoding's limits are clamped to them.
std::string EncodeRow(std::span<const RawSample> samples, int encoding);

// All rows of a curve, `perRow` samples each (1 to kMaxPointsPerRow).
std::vector<std::string> EncodeRows(std::span<const RawSample> samples, int encoding,
                                    int perRow = kMaxPointsPerRow);

}  // namespace scopra::archive
