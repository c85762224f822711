// Setup's reading of Integral.ini on arbitrary files, then saving what it showed, as a user
// who presses "OK" without a change does: the first byte picks the decimal point, the rest is
// the file. What Setup shows must save without complaint (its numbers are numbers), read back
// to the same fields, and leave every key Setup does not know as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "integral-setup/setup_values.h"
#include "protocol/protocol_ini.h"

namespace {

using scopra::ProtocolIni;
using scopra::setup::SetupValues;

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool SameValues(const SetupValues& a, const SetupValues& b) {
    return a.component == b.component && a.minArea == b.minArea && a.maxArea == b.maxArea &&
           a.style == b.style && a.offset == b.offset && a.minimumName == b.minimumName &&
           a.maximumName == b.maximumName && a.areaName == b.areaName &&
           a.referenceName == b.referenceName && a.widthName == b.widthName;
}

bool Equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if ((a[i] | (a[i] >= 'A' && a[i] <= 'Z' ? 0x20 : 0)) !=
            (b[i] | (b[i] >= 'A' && b[i] <= 'Z' ? 0x20 : 0))) {
            return false;
        }
    }
    return true;
}

// The keys Setup writes.
bool SetupKey(std::string_view section, std::string_view key) {
    if (Equal(section, "GENERAL")) {
        for (const char* known : {"Minimum", "Maximum", "Area", "Reference", "Width"}) {
            if (Equal(key, known)) {
                return true;
            }
        }
    }
    if (Equal(section, "DEFAULT")) {
        for (const char* known : {"Component", "MinArea", "MaxArea", "Style", "Offset"}) {
            if (Equal(key, known)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const char decimalPoint = (data[0] & 1) != 0 ? ',' : '.';
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    const ProtocolIni original = ProtocolIni::FromBytes(file);
    const SetupValues shown = scopra::setup::ReadSetupValues(original, decimalPoint);
    Check(shown.style >= -1 && shown.style < scopra::setup::kStyleCount);

    ProtocolIni edited = ProtocolIni::FromBytes(file);
    Check(scopra::setup::WriteSetupValues(edited, shown, decimalPoint) == std::nullopt);
    const ProtocolIni saved = ProtocolIni::FromBytes(edited.Serialize());
    Check(SameValues(scopra::setup::ReadSetupValues(saved, decimalPoint), shown));

    for (const ProtocolIni::Section& section : original.Sections()) {
        for (const ProtocolIni::Line& line : section.lines) {
            if (line.hasEquals && !SetupKey(section.name, line.name)) {
                Check(saved.FindValue(section.name, line.name) ==
                      original.FindValue(section.name, line.name));
            }
        }
    }
    return 0;
}
