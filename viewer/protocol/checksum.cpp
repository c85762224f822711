#include "checksum.h"

#include <array>

namespace scopra {
namespace {

// Slicing by sixteen: table k gives the CRC of a byte followed by k zero bytes, so sixteen bytes
// are folded in with sixteen lookups that do not wait on each other. Table 0 is the usual one.
using Tables = std::array<std::array<uint32_t, 256>, 16>;

constexpr Tables MakeTables() {
    Tables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (size_t k = 1; k < tables.size(); ++k) {
        for (size_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
    }
    return tables;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables[0][1] == 0x77073096u && kTables[0][255] == 0x2D02EF8Du);

uint32_t LoadLittleEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

uint32_t Crc32NoInversion(uint32_t crc, std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    for (; size >= 16; data += 16, size -= 16) {
        uint32_t one = LoadLittleEndian32(data) ^ crc;
        uint32_t two = LoadLittleEndian32(data + 4);
        uint32_t three = LoadLittleEndian32(data + 8);
        uint32_t four = LoadLittleEndian32(data + 12);
        crc = kTables[15][one & 0xFFu] ^ kTables[14][(one >> 8) & 0xFFu] ^
              kTables[13][(one >> 16) & 0xFFu] ^ kTables[12][one >> 24] ^ kTables[11][two & 0xFFu] ^
              kTables[10][(two >> 8) & 0xFFu] ^ kTables[9][(two >> 16) & 0xFFu] ^
              kTables[8][two >> 24] ^ kTables[7][three & 0xFFu] ^ kTables[6][(three >> 8) & 0xFFu] ^
              kTables[5][(three >> 16) & 0xFFu] ^ kTables[4][three >> 24] ^
              kTables[3][four & 0xFFu] ^ kTables[2][(four >> 8) & 0xFFu] ^
              kTables[1][(four >> 16) & 0xFFu] ^ kTables[0][four >> 24];
    }
    for (; size >= 4; data += 4, size -= 4) {
        uint32_t one = LoadLittleEndian32(data) ^ crc;
        crc = kTables[3][one & 0xFFu] ^ kTables[2][(one >> 8) & 0xFFu] ^
              kTables[1][(one >> 16) & 0xFFu] ^ kTables[0][one >> 24];
    }
    for (; size > 0; ++data, --size)
        crc = kTables[0][(crc ^ *data) & 0xFFu] ^ (crc >> 8);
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
