// Reading the measured curve of section CHART the way the plug-in libraries do. The viewer's
// curve assembly (protocol/curve_encoding.h) is deliberately not used: the plug-ins number
// the encodings differently (only 1 is hexadecimal, any value outside 1 to 4 gives an empty
// curve), take both hexadecimal values as 16-bit numbers, decode a one-digit group as 0,
// ignore the stored count in the general mode and read a fixed number of rows in the
// sample-limited mode. Only the base64 digit values are shared with the viewer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plugins/common/plugin_tokens.h"
#include "plugins/common/protocol_records.h"
#include "protocol/protocol_ini.h"

namespace scopra::plugin {

inline constexpr size_t kPairsPerRow = 20;

struct RawPair {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const RawPair&) const = default;
};

// Decodes one row of the general mode into `out` (at most kPairsPerRow pairs, the rest of the
// row is skipped) and returns the number of pairs.
size_t DecodePluginRow(std::string_view row, int32_t encoding, RawPair (&out)[kPairsPerRow]);

// Fills `rec` from section CHART. Returns false (and leaves `rec` as it was) when the section
// is missing.
bool ReadChart(const ProtocolIni& protocol, PluginTokenBuffer& tokens, ChartDataRec& rec,
               ChartMode mode);

}  // namespace scopra::plugin
