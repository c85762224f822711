// The INI document on arbitrary bytes: every read stays in bounds, and writing is stable
// (what it writes reads back to the same document).
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/protocol_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    scopra::ProtocolIni ini = scopra::ProtocolIni::FromBytes(bytes);
    for (const char* section : {"BASIC", "CHART", "SECURITY", ""}) {
        (void)ini.SectionExists(section);
        (void)ini.ReadInteger(section, "Result", -1);
        (void)ini.ReadString(section, "Row1", "");
        (void)ini.KeyNames(section);
    }
    std::string once = ini.Serialize();
    std::string twice = scopra::ProtocolIni::FromBytes(once).Serialize();
    if (once != twice)
        __builtin_trap();

    ini.WriteString("BASIC", "Plugins", bytes.substr(0, 16));
    ini.WriteInteger("PLUGIN1", "Result", static_cast<int32_t>(size));
    scopra::ProtocolIni written = scopra::ProtocolIni::FromBytes(ini.Serialize());
    if (written.ReadInteger("PLUGIN1", "Result", -1) != static_cast<int32_t>(size))
        __builtin_trap();
    return 0;
}
