#include "checksum.h"

#include <array>

namespace scopra {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

}  // namespace

uint32_t Crc32NoInversion(uint32_t crc, std::string_view bytes) {
    for (char c : bytes)
        crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return crc;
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
