#include "checksum.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

uint32_t Crc32ByTables(uint32_t crc, const unsigned char* data, size_t size) {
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

#if defined(__x86_64__)
#define SCOPRA_FOLDING __attribute__((target("pclmul,sse4.1")))

SCOPRA_FOLDING inline __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// value × the constant's low half (for the value's low half) and × its high half (for the
// high half), both added to `next`.
SCOPRA_FOLDING inline __m128i Fold(__m128i value, __m128i constants, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(value, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(value, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// Carry-less multiplication folds 64 bytes at a time into four 128-bit remainders, then into
// one, then reduces it to 32 bits (the folding method for the reflected polynomial, with its
// published constants: x^(k) mod P for the fold distances, and P and floor(x^64 / P) for the
// Barrett reduction). Takes a multiple of 16 bytes, at least 64.
SCOPRA_FOLDING uint32_t Crc32ByFolding(uint32_t crc, const unsigned char* data, size_t size) {
    const __m128i by64 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i to32 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i a = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i b = Load(data + 16);
    __m128i c = Load(data + 32);
    __m128i d = Load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        a = Fold(a, by64, Load(data));
        b = Fold(b, by64, Load(data + 16));
        c = Fold(c, by64, Load(data + 32));
        d = Fold(d, by64, Load(data + 48));
    }
    a = Fold(a, by16, b);
    a = Fold(a, by16, c);
    a = Fold(a, by16, d);
    for (; size >= 16; data += 16, size -= 16)
        a = Fold(a, by16, Load(data));

    // 128 bits to 64, to 32, then the Barrett reduction.
    __m128i x = _mm_xor_si128(_mm_srli_si128(a, 8), _mm_clmulepi64_si128(a, by16, 0x10));
    x = _mm_xor_si128(_mm_srli_si128(x, 4),
                      _mm_clmulepi64_si128(_mm_and_si128(x, low32), to32, 0x00));
    __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10), low32);
    t = _mm_clmulepi64_si128(t, barrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

const bool kHasCarrylessMultiply =
    __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
#undef SCOPRA_FOLDING
#endif

}  // namespace

uint32_t Crc32NoInversion(uint32_t crc, std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
#if defined(__x86_64__)
    // Curve rows are a few hundred bytes long; below 64 bytes the tables are as fast.
    if (size >= 64 && kHasCarrylessMultiply) {
        const size_t folded = size & ~size_t{15};
        crc = Crc32ByFolding(crc, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    return Crc32ByTables(crc, data, size);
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
