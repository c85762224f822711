#include "checksum.h"

#include <libdeflate.h>

namespace scopra {

uint32_t Crc32NoInversion(uint32_t crc, std::string_view bytes) {
    // The library's CRC-32 inverts the register before and after (as zlib's does); the
    // protocol's does neither. It folds with carry-less multiplication where the processor
    // has it and uses tables otherwise.
    return ~libdeflate_crc32(~crc, bytes.data(), bytes.size());
}

uint32_t ProtocolChecksum(const ProtocolIni& protocol) {
    uint32_t crc = 0;
    for (std::string_view name : {"BASIC", "WINDOW", "NUMERIC", "SWITCH", "CHART", "PLUGIN"}) {
        const ProtocolIni::Section* section = protocol.FindSection(name);
        if (section == nullptr)
            continue;
        for (const ProtocolIni::Line& line : section->lines)
            crc = Crc32NoInversion(crc, line.raw);
    }
    return crc;
}

ChecksumState CheckProtocolChecksum(const ProtocolIni& protocol) {
    if (!protocol.SectionExists("SECURITY"))
        return ChecksumState::Missing;
    auto stored = static_cast<uint32_t>(protocol.ReadInteger("SECURITY", "Checksum", 0));
    return stored == ProtocolChecksum(protocol) ? ChecksumState::Equal : ChecksumState::Changed;
}

}  // namespace scopra
