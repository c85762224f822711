#include "curve_encoding.h"

#include <algorithm>
#include <charconv>

#include "util/numbers.h"
#include "util/text.h"
#include "util/tokens.h"

namespace scopra {
namespace {

constexpr std::array<int8_t, 256> MakeBase64Table() {
    std::array<int8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 26);
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0' + 52);
    table['+'] = 62;
    table['/'] = 63;
    return table;
}

constexpr std::array<int8_t, 256> kBase64 = MakeBase64Table();

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The number of hexadecimal digits ParseHex reads from a token (after an optional "$").
size_t HexDigitCount(std::string_view token) {
    size_t pos = !token.empty() && token.front() == '$' ? 1 : 0;
    size_t begin = pos;
    while (pos < token.size() && IsHexDigit(token[pos]))
        ++pos;
    return pos - begin;
}

// A token of a row as the token reader gives it: filler trimmed, and cut at the first "_"
// (which stands for a blank, and a blank ends a hexadecimal number).
std::string_view NumberPart(std::string_view raw) {
    std::string_view token = TrimFillerView(raw);
    return token.substr(0, token.find('_'));
}

size_t DecodeHexRow(std::string_view row, RawRow& out) {
    TokenReader reader(row);
    size_t count = 0;
    while (count < kRowCapacity) {
        std::string_view xRaw = reader.NextRaw();
        if (TrimFillerView(xRaw).empty())
            break;
        std::string_view yRaw = reader.NextRaw();
        if (TrimFillerView(yRaw).empty())
            break;
        std::string_view yToken = NumberPart(yRaw);
        auto x = static_cast<int16_t>(static_cast<uint32_t>(ParseHex(NumberPart(xRaw))) & 0xFFFFu);
        uint32_t yBits = static_cast<uint32_t>(ParseHex(yToken)) & 0xFFFFu;
        if (HexDigitCount(yToken) <= 3 && (yBits & 0x800u))
            yBits |= 0xF000u;
        out[count++] = RawPoint{x, static_cast<int16_t>(yBits)};
    }
    // Points after the twentieth are dropped; nothing of the rest of the row is needed.
    return count;
}

int32_t DecodeGroup(std::string_view group) {
    return SignExtend(DecodeDigits(group), group.size() >= 3 ? 15 : 11);
}

size_t DecodeDigitRow(std::string_view row, size_t xDigits, size_t yDigits, RawRow& out) {
    size_t count = 0;
    while (!row.empty() && count < kRowCapacity) {
        std::string_view xGroup = row.substr(0, std::min(xDigits, row.size()));
        row.remove_prefix(xGroup.size());
        std::string_view yGroup = row.substr(0, std::min(yDigits, row.size()));
        row.remove_prefix(yGroup.size());
        out[count++] = RawPoint{DecodeGroup(xGroup), DecodeGroup(yGroup)};
    }
    return count;
}

// Writes "Row" and n into `buffer` and returns the key.
std::string_view RowKey(std::array<char, 16>& buffer, int n) {
    buffer[0] = 'R';
    buffer[1] = 'o';
    buffer[2] = 'w';
    auto result = std::to_chars(buffer.data() + 3, buffer.data() + buffer.size(), n);
    return std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
}

}  // namespace

int32_t NormalizeEncoding(int32_t encoding) {
    return encoding >= 2 && encoding <= 4 ? encoding : 1;
}

int32_t Base64DigitValue(char c) {
    return kBase64[static_cast<unsigned char>(c)];
}

int32_t DecodeDigits(std::string_view group) {
    uint32_t value = 0;
    for (size_t k = group.size(); k-- > 0;)
        value = (value << 6) | static_cast<uint32_t>(Base64DigitValue(group[k]));
    return static_cast<int32_t>(value);
}

int32_t SignExtend(int32_t value, int bit) {
    if (bit < 0 || bit > 31)
        return value;
    auto bits = static_cast<uint32_t>(value);
    if (bits & (1u << bit))
        bits |= ~((1u << bit) - 1u);
    return static_cast<int32_t>(bits);
}

size_t DecodeRow(std::string_view row, int32_t encoding, RawRow& out) {
    switch (NormalizeEncoding(encoding)) {
        case 2:
            return DecodeDigitRow(row, 2, 2, out);
        case 3:
            return DecodeDigitRow(row, 3, 2, out);
        case 4:
            return DecodeDigitRow(row, 3, 3, out);
        default:
            return DecodeHexRow(row, out);
    }
}

CurveParameters ParseCurveParameters(std::string_view param) {
    TokenReader reader(param);
    CurveParameters p;
    p.offsetX = reader.NextFloat();
    p.offsetY = reader.NextFloat();
    p.factorX = reader.NextFloat();
    p.factorY = reader.NextFloat();
    p.subtrahendX = reader.NextFloat();
    p.subtrahendY = reader.NextFloat();
    p.storedCount = reader.NextInt();
    // Token 8 only tells whether tokens 9 to 11 follow; token 9 is read by nobody.
    if (!TrimFillerView(reader.NextRaw()).empty()) {
        reader.NextRaw();
        std::string_view requested = TrimFillerView(reader.NextRaw());
        if (!requested.empty())
            p.requestedCount = ParseInt(requested.substr(0, requested.find('_')));
        std::string_view encoding = TrimFillerView(reader.NextRaw());
        if (!encoding.empty())
            p.encoding = NormalizeEncoding(ParseInt(encoding.substr(0, encoding.find('_'))));
    }
    return p;
}

std::vector<CurvePoint> AssembleCurve(const ProtocolIni& protocol,
                                      const CurveParameters& parameters) {
    std::vector<CurvePoint> curve;
    const ProtocolIni::Section* chart = protocol.FindSection("CHART");
    // Decoding rows whose points would all be dropped changes nothing, so it is skipped.
    if (chart == nullptr || parameters.storedCount <= 0)
        return curve;
    const auto wanted = static_cast<size_t>(parameters.storedCount);
    // The file bounds the curve: no more rows than lines, no more points than 20 a row.
    curve.reserve(std::min(wanted, chart->lines.size() * kRowCapacity));
    const int32_t encoding = NormalizeEncoding(parameters.encoding);
    std::array<char, 16> keyBuffer;
    RawRow raw;
    for (int n = 1;; ++n) {
        std::optional<std::string_view> row = protocol.FindValue("CHART", RowKey(keyBuffer, n));
        if (!row)
            break;
        size_t count = DecodeRow(*row, encoding, raw);
        if (count == 0)
            break;
        for (size_t i = 0; i < count && curve.size() < wanted; ++i) {
            curve.push_back(CurvePoint{
                ScaleRaw(raw[i].x, parameters.offsetX, parameters.factorX, parameters.subtrahendX),
                ScaleRaw(raw[i].y, parameters.offsetY, parameters.factorY,
                         parameters.subtrahendY)});
        }
        // Once the curve is full, later rows could only be decoded and dropped.
        if (curve.size() >= wanted)
            break;
    }
    return curve;
}

}  // namespace scopra
