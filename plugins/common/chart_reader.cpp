#include "plugins/common/chart_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "protocol/curve_encoding.h"
#include "util/numbers.h"

namespace scopra::plugin {
namespace {

constexpr std::string_view kChart = "CHART";
// Enough for every real curve; a hostile count must not reserve gigabytes up front.
constexpr size_t kReserveLimit = 1 << 16;

struct Scaling {
    double aX = 0, aY = 0, bX = 0, bY = 0, cX = 0, cY = 0;

    ChartPoint Scale(int32_t x, int32_t y) const {
        return ChartPoint{(x + aX) * bX - cX, (y + aY) * bY - cY};
    }
};

Scaling ReadScaling(PluginTokenBuffer& tokens) {
    Scaling s;
    s.aX = tokens.NextReal();
    s.aY = tokens.NextReal();
    s.bX = tokens.NextReal();
    s.bY = tokens.NextReal();
    s.cX = tokens.NextReal();
    s.cY = tokens.NextReal();
    return s;
}

// A digit group as the plug-ins decode it: three digits are a 16-bit value, two a 12-bit
// value, and a group the row end cuts to one digit or none is 0.
int32_t DecodePluginGroup(std::string_view group) {
    if (group.size() >= 3)
        return static_cast<int16_t>(static_cast<uint16_t>(DecodeDigits(group.substr(0, 3))));
    if (group.size() == 2)
        return SignExtend(DecodeDigits(group), 11);
    return 0;
}

size_t DecodeDigitRow(std::string_view row, size_t xDigits, size_t yDigits,
                      RawPair (&out)[kPairsPerRow]) {
    size_t count = 0;
    while (!row.empty() && count < kPairsPerRow) {
        std::string_view xGroup = row.substr(0, std::min(xDigits, row.size()));
        row.remove_prefix(xGroup.size());
        std::string_view yGroup = row.substr(0, std::min(yDigits, row.size()));
        row.remove_prefix(yGroup.size());
        out[count++] = RawPair{DecodePluginGroup(xGroup), DecodePluginGroup(yGroup)};
    }
    return count;
}

// A hexadecimal token (util ParseHex), its low 16 bits as a signed value. `raw` is the token
// as it stands: a "_" in it stands for a blank, but both end the number alike (and a leading
// one gives 0 either way), so the token needs no rewriting.
int32_t Hex16(std::string_view raw) {
    return static_cast<int16_t>(static_cast<uint16_t>(ParseHex(raw) & 0xFFFF));
}

// The tokens of a hexadecimal row (PluginTokenCursor) read as Hex16 while they are scanned, so
// that each character of a curve is looked at once. A token that starts with "$" is handed to
// Hex16 as it stands; any other one is its leading hexadecimal digits, as ParseHex reads it.
class HexRowScanner {
  public:
    explicit HexRowScanner(std::string_view row) : p_(row.data()), end_(p_ + row.size()) {}

    // The next token as Hex16; false when it is empty.
    bool Next(int32_t& value) {
        const char* start = p_;
        uint32_t pattern = 0;
        if (p_ != end_ && *p_ == '$') {
            while (p_ != end_ && *p_ != ' ')
                ++p_;
            pattern = static_cast<uint32_t>(Hex16(std::string_view(start, p_ - start)));
        } else {
            for (; p_ != end_; ++p_) {
                const int digit = HexDigitValue(*p_);
                if (digit < 0)
                    break;
                // Only the low 16 bits count, so the pattern may overflow.
                pattern = (pattern << 4) | static_cast<uint32_t>(digit);
            }
            while (p_ != end_ && *p_ != ' ')
                ++p_;
        }
        const bool token = p_ != start;
        while (p_ != end_ && *p_ == ' ')
            ++p_;
        value = static_cast<int16_t>(static_cast<uint16_t>(pattern & 0xFFFF));
        return token;
    }

  private:
    const char* p_;
    const char* end_;
};

size_t DecodeHexRow(std::string_view row, RawPair (&out)[kPairsPerRow]) {
    HexRowScanner tokens(row);
    size_t count = 0;
    while (count < kPairsPerRow) {
        RawPair pair;
        if (!tokens.Next(pair.x) || !tokens.Next(pair.y))
            break;
        out[count++] = pair;
    }
    return count;
}

std::string RowKey(int64_t n) {
    return "Row" + std::to_string(n);
}

void ReadGeneral(const ProtocolIni& protocol, PluginTokenBuffer& tokens, ChartDataRec& rec) {
    tokens.SetTokenText(protocol.ReadView(kChart, "Param", ""));
    const Scaling scaling = ReadScaling(tokens);
    rec.samples = tokens.NextInteger();
    int32_t encoding = 1;
    if (!tokens.NextToken().empty()) {
        tokens.NextInteger();
        tokens.NextInteger();
        encoding = tokens.NextInteger();
    }
    if (encoding < 1 || encoding > 4)
        return;  // the plug-ins know no other encoding: the curve stays empty

    const ProtocolIni::Section* chart = protocol.FindSection(kChart);
    // No more rows than lines and no more points than 20 a row.
    rec.points.reserve(std::min<size_t>(chart->lines.size() * kPairsPerRow, kReserveLimit));
    RawPair pairs[kPairsPerRow];
    for (int64_t r = 1;; ++r) {
        std::optional<std::string_view> row = protocol.FindValue(kChart, RowKey(r));
        if (!row)
            break;
        size_t count = DecodePluginRow(*row, encoding, pairs);
        if (count == 0)
            break;
        for (size_t i = 0; i < count; ++i)
            rec.points.push_back(scaling.Scale(pairs[i].x, pairs[i].y));
    }
}

// The row number of a key "Row<n>" (letters in any case, n written without leading zeros),
// or 0 when the name is no such key.
int64_t RowNumber(std::string_view name) {
    // "Row" in any letter case: only 'R' and 'r' (and so on) give these with the 0x20 bit set.
    if (name.size() < 4 || name.size() > 13 || (name[0] | 0x20) != 'r' || (name[1] | 0x20) != 'o' ||
        (name[2] | 0x20) != 'w' || name[3] == '0')
        return 0;
    int64_t n = 0;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

void ReadSampleLimited(const ProtocolIni& protocol, PluginTokenBuffer& tokens, ChartDataRec& rec) {
    tokens.SetTokenText(protocol.ReadView(kChart, "Param", ""));
    const Scaling scaling = ReadScaling(tokens);
    rec.samples = tokens.NextInteger();
    if (rec.samples <= 0)
        return;
    // Rows 1 to samples / 10 + 1 are read; a missing row gives nothing and reading goes on.
    // Walking the rows that exist, in number order, gives the same points without probing
    // numbers that the file does not hold.
    const int64_t lastRow = rec.samples / 10 + 1;
    std::vector<std::pair<int64_t, std::string_view>> rows;
    for (const ProtocolIni::Line& line : protocol.FindSection(kChart)->lines) {
        int64_t n = line.hasEquals ? RowNumber(line.name) : 0;
        if (n >= 1 && n <= lastRow)
            rows.emplace_back(n, line.value);
    }
    // The first line of a key counts. Rows are usually in order already.
    auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(rows.begin(), rows.end(), byNumber))
        std::stable_sort(rows.begin(), rows.end(), byNumber);
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               rows.end());

    const auto wanted = static_cast<size_t>(rec.samples);
    rec.points.reserve(std::min<size_t>(wanted, kReserveLimit));
    for (const auto& [number, value] : rows) {
        HexRowScanner scanner(value);
        for (;;) {
            if (rec.points.size() >= wanted)
                return;  // the remaining tokens would only be read and ignored
            int32_t x = 0;
            int32_t y = 0;
            if (!scanner.Next(x))
                break;
            const bool more = scanner.Next(y);
            rec.points.push_back(scaling.Scale(x, y));
            if (!more)
                break;
        }
    }
}

}  // namespace

size_t DecodePluginRow(std::string_view row, int32_t encoding, RawPair (&out)[kPairsPerRow]) {
    switch (encoding) {
        case 1:
            return DecodeHexRow(row, out);
        case 2:
            return DecodeDigitRow(row, 2, 2, out);
        case 3:
            return DecodeDigitRow(row, 3, 2, out);
        case 4:
            return DecodeDigitRow(row, 3, 3, out);
        default:
            return 0;
    }
}

bool ReadChart(const ProtocolIni& protocol, PluginTokenBuffer& tokens, ChartDataRec& rec,
               ChartMode mode) {
    if (!protocol.SectionExists(kChart))
        return false;
    // The points are read into the caller's record, so that a caller exporting one protocol
    // after another reuses its memory.
    rec.samples = 0;
    rec.points.clear();
    if (mode == ChartMode::General) {
        ReadGeneral(protocol, tokens, rec);
    } else {
        ReadSampleLimited(protocol, tokens, rec);
    }
    return true;
}

}  // namespace scopra::plugin
