// The protocol reader on arbitrary bytes, with the texts the viewer derives from the record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/load_protocol.h"
#include "protocol/result_texts.h"
#include "util/number_format.h"

// Feeds arbitrary bytes to the protocol reader and runs every text function the viewer derives
// from the loaded record. Size limits are checked with traps; the texts themselves are discarded,
// so only crashes or sanitizer findings count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace scopra;
    MeasurementProtocol p =
        LoadProtocolFromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (p.numeric.size() > kMaxNumericResults || p.plugins.size() > kMaxPluginResults)
        __builtin_trap();
    // A negative stored count is taken as zero, so it allows no curve points at all.
    if (p.curve.size() > static_cast<size_t>(std::max(p.curveParameters.storedCount, 0)))
        __builtin_trap();
    (void)ErrorCodeTexts(p.basics.errorCodePresent, p.basics.errorCode);
    for (const WindowDefinition& w : p.windowDefinitions) {
        (void)WindowStyleName(w.style);
        (void)WindowDefinitionText(w.style, w.entry, w.exit, w.direction);
    }
    for (const NumericResult& n : p.numeric)
        (void)(ParameterName(n.code) + ParameterUnit(n.code, p.basics.unitX, p.basics.unitY));
    for (const PluginResult& plugin : p.plugins) {
        if (plugin.name.size() > kPluginTextLimit)
            __builtin_trap();
        for (const auto& value : plugin.values) {
            // Empty plugin values are skipped; present ones are formatted with the default
            // NumberFormat and must fit the plugin text limit.
            if (value && PluginValueText(*value, NumberFormat{}).size() > kPluginTextLimit)
                __builtin_trap();
        }
    }
    return 0;
}
