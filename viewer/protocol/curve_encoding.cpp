#include "curve_encoding.h"

#include <algorithm>
#include <optional>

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

// The rules below in a form the compiler can inline into the row loops.
inline uint32_t DigitsValue(std::string_view group) {
    uint32_t value = 0;
    for (size_t k = group.size(); k-- > 0;)
        value = (value << 6) | static_cast<uint32_t>(kBase64[static_cast<unsigned char>(group[k])]);
    return value;
}

inline int32_t SignExtended(uint32_t bits, int bit) {
    if (bits & (1u << bit))
        bits |= ~((1u << bit) - 1u);
    return static_cast<int32_t>(bits);
}

// The number of hexadecimal digits ParseHex reads from a token (after an optional "$").
size_t HexDigitCount(std::string_view token) {
    size_t pos = !token.empty() && token.front() == '$' ? 1 : 0;
    size_t begin = pos;
    while (pos < token.size() && HexDigitValue(token[pos]) >= 0)
        ++pos;
    return pos - begin;
}

// X is the low 16 bits as a signed value; so is Y, but a Y of at most three digits is a
// 12-bit value (bit 11 is its sign).
inline RawPoint HexPoint(uint32_t x, uint32_t y, size_t yDigits) {
    uint32_t yBits = y & 0xFFFFu;
    if (yDigits <= 3 && (yBits & 0x800u))
        yBits |= 0xF000u;
    return RawPoint{static_cast<int16_t>(x & 0xFFFFu), static_cast<int16_t>(yBits)};
}

// Characters of plain hexadecimal rows: a digit's value, kBlankClass for the blank, and
// kOtherClass for everything else.
constexpr int kBlankClass = 16;
constexpr int kOtherClass = 32;
constexpr std::array<uint8_t, 256> MakeHexClassTable() {
    std::array<uint8_t, 256> table{};
    for (size_t c = 0; c < table.size(); ++c) {
        // The digit table is signed on purpose: -1 marks a character that is no digit.
        const int digit = detail::kHexDigits[c];  // NOLINT(bugprone-signed-char-misuse)
        table[c] = static_cast<uint8_t>(digit >= 0 ? digit : c == ' ' ? kBlankClass : kOtherClass);
    }
    return table;
}
constexpr std::array<uint8_t, 256> kHexClass = MakeHexClassTable();

// The rows the devices write hold hexadecimal digits and blanks only. For them the token
// reader's rules come down to splitting at blanks and ParseHex to reading the digits, so this
// single pass gives what the general path gives (the fuzz target decode_row compares both).
// No value when the row holds any other character among the points it yields.
std::optional<size_t> DecodePlainHexRow(std::string_view row, RawRow& out) {
    const char* p = row.data();
    const char* const end = p + row.size();
    // Reads one token at p; false when the token is not plain (the row goes the general way).
    auto token = [&](uint32_t& value, size_t& digits) {
        if (end - p >= 5) {
            // The tokens the devices write have three or four digits: five characters looked
            // at independently of each other decide both at once.
            const int d0 = kHexClass[static_cast<unsigned char>(p[0])];
            const int d1 = kHexClass[static_cast<unsigned char>(p[1])];
            const int d2 = kHexClass[static_cast<unsigned char>(p[2])];
            const int d3 = kHexClass[static_cast<unsigned char>(p[3])];
            if ((d0 | d1 | d2) < kBlankClass) {
                const auto three = static_cast<uint32_t>((d0 << 8) | (d1 << 4) | d2);
                if (d3 == kBlankClass) {
                    value = three;
                    digits = 3;
                    p += 3;
                    return true;
                }
                if (d3 < kBlankClass &&
                    kHexClass[static_cast<unsigned char>(p[4])] == kBlankClass) {
                    value = (three << 4) | static_cast<uint32_t>(d3);
                    digits = 4;
                    p += 4;
                    return true;
                }
            }
        }
        const char* start = p;
        value = 0;
        for (; p < end; ++p) {
            int digit = HexDigitValue(*p);
            if (digit < 0)
                break;
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        digits = static_cast<size_t>(p - start);
        return p == end || *p == ' ';
    };
    auto skipBlanks = [&] {
        while (p < end && *p == ' ')
            ++p;
    };
    size_t count = 0;
    while (count < kRowCapacity) {
        uint32_t x = 0;
        uint32_t y = 0;
        size_t xDigits = 0;
        size_t yDigits = 0;
        skipBlanks();
        if (p == end)
            break;
        if (!token(x, xDigits))
            return std::nullopt;
        skipBlanks();
        if (p == end)
            break;
        if (!token(y, yDigits))
            return std::nullopt;
        out[count++] = HexPoint(x, y, yDigits);
    }
    return count;
}

inline int32_t DecodeGroup(std::string_view group) {
    return SignExtended(DigitsValue(group), group.size() >= 3 ? 15 : 11);
}

// A group of exactly N digits (N known at compile time, so the loop unrolls).
template <size_t N>
inline int32_t DecodeFullGroup(const char* digits) {
    uint32_t value = 0;
    for (size_t k = N; k-- > 0;)
        value =
            (value << 6) | static_cast<uint32_t>(kBase64[static_cast<unsigned char>(digits[k])]);
    return SignExtended(value, N >= 3 ? 15 : 11);
}

template <size_t XDigits, size_t YDigits>
size_t DecodeDigitRow(std::string_view row, RawRow& out) {
    constexpr size_t kPair = XDigits + YDigits;
    size_t count = 0;
    // Whole points first; only the last one may be cut short by the end of the row.
    while (row.size() >= kPair && count < kRowCapacity) {
        out[count++] = RawPoint{DecodeFullGroup<XDigits>(row.data()),
                                DecodeFullGroup<YDigits>(row.data() + XDigits)};
        row.remove_prefix(kPair);
    }
    if (!row.empty() && count < kRowCapacity) {
        std::string_view xGroup = row.substr(0, std::min(XDigits, row.size()));
        std::string_view yGroup = row.substr(xGroup.size());
        out[count++] = RawPoint{DecodeGroup(xGroup), DecodeGroup(yGroup)};
    }
    return count;
}

// The first line of each key "Row1", "Row2", ... of the section, by its number (index 0
// unused). One pass over the section: a curve has hundreds of rows, and looking each up by
// name would cost a hash per row. Names compare as every key does (letter case ignored), so
// "ROW7" is row 7 while "Row07" is no row key.
std::vector<const ProtocolIni::Line*> RowLines(const ProtocolIni::Section& chart) {
    // Reading stops at the first missing row, so a number above the line count is never read.
    std::vector<const ProtocolIni::Line*> rows(chart.lines.size() + 1, nullptr);
    for (const ProtocolIni::Line& line : chart.lines) {
        std::string_view name = line.name;
        // "Row" in any letter case: setting bit 5 folds exactly R/r, O/o and W/w together.
        if (!line.hasEquals || name.size() < 4 || (name[0] | 0x20) != 'r' ||
            (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'w' || name[3] == '0')
            continue;
        size_t n = 0;
        bool digits = true;
        for (char c : name.substr(3)) {
            if (c < '0' || c > '9' || n >= rows.size()) {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<size_t>(c - '0');
        }
        if (digits && n < rows.size() && rows[n] == nullptr)
            rows[n] = &line;
    }
    return rows;
}

}  // namespace

namespace detail {

size_t DecodeHexRowByTokens(std::string_view row, RawRow& out) {
    TokenReader reader(row);
    size_t count = 0;
    while (count < kRowCapacity) {
        // A "_" inside a token stands for a blank and so ends the number, as any character
        // that is no hexadecimal digit does; trimming the filler is all that is left to do.
        std::string_view xToken = TrimFillerView(reader.NextRaw());
        if (xToken.empty())
            break;
        std::string_view yToken = TrimFillerView(reader.NextRaw());
        if (yToken.empty())
            break;
        out[count++] = HexPoint(static_cast<uint32_t>(ParseHex(xToken)),
                                static_cast<uint32_t>(ParseHex(yToken)), HexDigitCount(yToken));
    }
    // Points after the twentieth are dropped; nothing of the rest of the row is needed.
    return count;
}

}  // namespace detail

int32_t NormalizeEncoding(int32_t encoding) {
    return encoding >= 2 && encoding <= 4 ? encoding : 1;
}

int32_t Base64DigitValue(char c) {
    return kBase64[static_cast<unsigned char>(c)];
}

int32_t DecodeDigits(std::string_view group) {
    return static_cast<int32_t>(DigitsValue(group));
}

int32_t SignExtend(int32_t value, int bit) {
    if (bit < 0 || bit > 31)
        return value;
    return SignExtended(static_cast<uint32_t>(value), bit);
}

size_t DecodeRow(std::string_view row, int32_t encoding, RawRow& out) {
    switch (NormalizeEncoding(encoding)) {
        case 2:
            return DecodeDigitRow<2, 2>(row, out);
        case 3:
            return DecodeDigitRow<3, 2>(row, out);
        case 4:
            return DecodeDigitRow<3, 3>(row, out);
        default:
            if (std::optional<size_t> count = DecodePlainHexRow(row, out))
                return *count;
            return detail::DecodeHexRowByTokens(row, out);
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
    const std::vector<const ProtocolIni::Line*> rows = RowLines(*chart);
    // The curve's storage at its largest, cut to the points taken at the end: one allocation,
    // and the points are written in place. A point takes at least four characters of a row
    // (two digit groups, or two tokens and their blanks), so the storage stays within a small
    // multiple of the file's size whatever its rows and stored count claim.
    size_t rowCount = 0;
    size_t most = 0;
    while (rowCount + 1 < rows.size() && rows[rowCount + 1] != nullptr) {
        ++rowCount;
        most += std::min(kRowCapacity, (rows[rowCount]->value.size() + 3) / 4);
    }
    curve.resize(std::min(static_cast<size_t>(parameters.storedCount), most));
    CurvePoint* out = curve.data();
    CurvePoint* const full = out + curve.size();
    const int32_t encoding = NormalizeEncoding(parameters.encoding);
    const double ax = parameters.offsetX, bx = parameters.factorX, cx = parameters.subtrahendX;
    const double ay = parameters.offsetY, by = parameters.factorY, cy = parameters.subtrahendY;
    RawRow raw;
    // Once the curve is full, later rows could only be decoded and dropped.
    for (size_t n = 1; n <= rowCount && out < full; ++n) {
        size_t count = DecodeRow(rows[n]->value, encoding, raw);
        if (count == 0)
            break;
        const size_t take = std::min(count, static_cast<size_t>(full - out));
        for (size_t i = 0; i < take; ++i)
            out[i] = CurvePoint{ScaleRaw(raw[i].x, ax, bx, cx), ScaleRaw(raw[i].y, ay, by, cy)};
        out += take;
    }
    curve.resize(static_cast<size_t>(out - curve.data()));
    return curve;
}

}  // namespace scopra
