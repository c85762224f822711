/*
 * Encodes raw curve samples into Row text. EncodeRows cuts a curve into rows of perRow samples,
 * and EncodeRow clamps each sample to EncodingLimits before writing it as hexadecimal tokens or
 * base64 digits.
 */
#include "row_encoder.h"

#include <algorithm>

namespace scopra::archive {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHex[] = "0123456789ABCDEF";

constexpr int32_t kMin12 = -2048, kMax12 = 2047;
constexpr int32_t kMin16 = -32768, kMax16 = 32767;

// Base64 digits of the two's complement pattern of `value`, least significant first.
void AppendDigits(std::string& out, int32_t value, int digits) {
    // Two digits hold 12 bits and three hold 18. With three digits the value is cut to 16 bits, so
    // -1 becomes 0xFFFF and is written "//P".
    auto pattern = static_cast<uint32_t>(value) & ((1u << (6 * digits)) - 1u);
    if (digits == 3)
        pattern &= 0xFFFFu;  // bits 16 and 17 stay clear: readers keep them
    for (int k = 0; k < digits; ++k) {
        out += kBase64[pattern & 63u];
        pattern >>= 6;
    }
}

void AppendHex(std::string& out, int32_t value, int digits) {
    // Writes the most significant digit first and drops the bits beyond the digit count, so -5
    // with four digits is "FFFB" and with three is "FFB".
    const auto pattern = static_cast<uint32_t>(value);
    for (int k = digits - 1; k >= 0; --k)
        out += kHex[(pattern >> (4 * k)) & 15u];
}

// Encoding 2 writes X in two digits (12 bits), encodings 3 and 4 in three. Only encoding 4 writes
// Y in three digits.
int XDigits(int encoding) {
    return encoding == 2 ? 2 : 3;
}
int YDigits(int encoding) {
    return encoding == 4 ? 3 : 2;
}

int NormalEncoding(int encoding) {
    return encoding >= 2 && encoding <= 4 ? encoding : 1;
}

}  // namespace

RawLimits EncodingLimits(int encoding) {
    switch (NormalEncoding(encoding)) {
        case 2:
            return {kMin12, kMax12, kMin12, kMax12};
        case 3:
            return {kMin16, kMax16, kMin12, kMax12};
        default:
            return {kMin16, kMax16, kMin16, kMax16};
    }
}

bool FitsEncoding(RawSample sample, int encoding) {
    const RawLimits l = EncodingLimits(encoding);
    return sample.x >= l.xMin && sample.x <= l.xMax && sample.y >= l.yMin && sample.y <= l.yMax;
}

std::string EncodeRow(std::span<const RawSample> samples, int encoding) {
    encoding = NormalEncoding(encoding);
    const RawLimits l = EncodingLimits(encoding);
    // Samples past kMaxPointsPerRow are dropped rather than written.
    const size_t count = std::min(samples.size(), static_cast<size_t>(kMaxPointsPerRow));
    std::string row;
    row.reserve(count * 10);
    for (size_t i = 0; i < count; ++i) {
        const int32_t x = std::clamp(samples[i].x, l.xMin, l.xMax);
        const int32_t y = std::clamp(samples[i].y, l.yMin, l.yMax);
        if (encoding == 1) {
            if (i > 0)
                row += ' ';
            AppendHex(row, x, 4);
            row += ' ';
            // The three-digit test is applied to the clamped value.
            AppendHex(row, y, y >= kMin12 && y <= kMax12 ? 3 : 4);
        } else {
            AppendDigits(row, x, XDigits(encoding));
            AppendDigits(row, y, YDigits(encoding));
        }
    }
    return row;
}

std::vector<std::string> EncodeRows(std::span<const RawSample> samples, int encoding, int perRow) {
    // perRow is forced into 1 to 20. Example: 45 samples at 20 per row give rows of 20, 20 and 5,
    // and no samples give no rows.
    perRow = std::clamp(perRow, 1, kMaxPointsPerRow);
    std::vector<std::string> rows;
    rows.reserve(samples.size() / static_cast<size_t>(perRow) + 1);
    const auto step = static_cast<size_t>(perRow);
    for (size_t start = 0; start < samples.size(); start += step) {
        rows.push_back(
            EncodeRow(samples.subspan(start, std::min(step, samples.size() - start)), encoding));
    }
    return rows;
}

}  // namespace scopra::archive
