// The plug-ins' curve reading. The first byte picks the case: below 0x80 one row decoded in
// the encoding data[0] % 6 (the hexadecimal rows compared with a reading token by token, the
// digit rows counted), otherwise the rest is a protocol whose CHART section is read in both
// modes, twice into the same record.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/common/chart_reader.h"
#include "plugins/common/plugin_tokens.h"
#include "protocol/protocol_ini.h"
#include "util/numbers.h"

namespace {

using namespace scopra;
using namespace scopra::plugin;

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

int32_t Hex16(std::string_view raw) {
    return static_cast<int16_t>(static_cast<uint16_t>(ParseHex(raw) & 0xFFFF));
}

void DecodeOneRow(int32_t encoding, std::string_view row) {
    RawPair pairs[kPairsPerRow];
    const size_t count = DecodePluginRow(row, encoding, pairs);
    Check(count <= kPairsPerRow);
    if (encoding == 1) {
        PluginTokenCursor tokens(row);
        size_t expected = 0;
        while (expected < kPairsPerRow) {
            const std::string_view x = tokens.NextRaw();
            const std::string_view y = tokens.NextRaw();
            if (x.empty() || y.empty()) {
                break;
            }
            Check(expected < count && pairs[expected] == RawPair{Hex16(x), Hex16(y)});
            ++expected;
        }
        Check(count == expected);
    } else if (encoding >= 2 && encoding <= 4) {
        const size_t pair = encoding == 2 ? 4 : encoding == 3 ? 5 : 6;
        Check(count == std::min((row.size() + pair - 1) / pair, kPairsPerRow));
        for (size_t i = 0; i < count; ++i) {
            Check(pairs[i].x >= -32768 && pairs[i].x <= 32767 && pairs[i].y >= -32768 &&
                  pairs[i].y <= 32767);
        }
    } else {
        Check(count == 0);
    }
}

void ReadChartTwice(const ProtocolIni& protocol) {
    const ProtocolIni::Section* chart = protocol.FindSection("CHART");
    for (const ChartMode mode : {ChartMode::General, ChartMode::SampleLimited}) {
        PluginTokenBuffer tokens;
        ChartDataRec rec;
        const bool found = ReadChart(protocol, tokens, rec, mode);
        Check(found == protocol.SectionExists("CHART"));
        if (!found) {
            continue;
        }
        if (mode == ChartMode::General) {
            Check(rec.points.size() <= chart->lines.size() * kPairsPerRow);
        } else {
            Check(rec.points.size() <= static_cast<size_t>(std::max(rec.samples, 0)));
        }
        const ChartDataRec first = rec;
        Check(ReadChart(protocol, tokens, rec, mode));
        Check(rec.samples == first.samples && rec.points.size() == first.points.size() &&
              std::equal(rec.points.begin(), rec.points.end(), first.points.begin(),
                         [](const ChartPoint& a, const ChartPoint& b) {
                             // Bit for bit: a NaN from a hostile scaling must come back as well.
                             return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
                                    std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
                         }));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] < 0x80) {
        DecodeOneRow(data[0] % 6, rest);
    } else {
        ReadChartTwice(ProtocolIni::FromBytes(std::string(rest)));
    }
    return 0;
}
