#include "protocol/checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace scopra {
namespace {

std::string WithChecksum(const std::string& sections) {
    uint32_t crc = ProtocolChecksum(ProtocolIni::FromBytes(sections));
    return sections + "[SECURITY]\r\nChecksum=" + std::to_string(static_cast<int32_t>(crc)) +
           "\r\n";
}

TEST(Checksum, TestValue) {
    EXPECT_EQ(Crc32NoInversion(0, "abc"), 0xCA6598D0u);
    ProtocolIni ini = ProtocolIni::FromBytes("[BASIC]\nabc\n[SECURITY]\nChecksum=-899311408\n");
    EXPECT_EQ(CheckProtocolChecksum(ini), ChecksumState::Equal);
}

// The register update one byte at a time, as the rule states it.
uint32_t BytewiseCrc(uint32_t crc, std::string_view bytes) {
    for (unsigned char b : bytes) {
        uint32_t c = (crc ^ b) & 0xFFu;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crc = c ^ (crc >> 8);
    }
    return crc;
}

TEST(Checksum, FastPathEqualsTheByteRule) {
    std::string text;
    // Long enough for several 64-byte steps of the folding path, with every remainder.
    for (int i = 0; i < 1100; ++i)
        text += static_cast<char>(i * 37 + 11);
    for (size_t offset : {0u, 1u, 3u, 7u}) {
        for (size_t length = 0; length + offset <= text.size(); length += 7) {
            std::string_view part = std::string_view(text).substr(offset, length);
            EXPECT_EQ(Crc32NoInversion(0x1234u, part), BytewiseCrc(0x1234u, part)) << length;
        }
    }
}

TEST(Checksum, StatesAndCoveredBytes) {
    const std::string base =
        "[BASIC]\r\nResult=0\r\nTime=1\r\n[CHART]\r\nRow1=0 1\r\n"
        "[PLUGIN1]\r\nResult=0 X\r\n";
    const std::string good = WithChecksum(base);
    EXPECT_EQ(CheckProtocolChecksum(ProtocolIni::FromBytes(good)), ChecksumState::Equal);

    // Section order, comments, line ends, PLUGINn sections and later duplicates do not count.
    std::string reordered =
        "; note\n[CHART]\nRow1=0 1\n[PLUGIN1]\nResult=1 Y\n[SECURITY]\nChecksum=" +
        std::string(ProtocolIni::FromBytes(good).ReadView("SECURITY", "Checksum", "")) +
        "\n[BASIC]\nResult=0\n\nTime=1\n[BASIC]\nResult=1\n";
    EXPECT_EQ(CheckProtocolChecksum(ProtocolIni::FromBytes(reordered)), ChecksumState::Equal);

    // The line bytes count: case of a key, a blank after "=", a PLUGIN section.
    struct Case {
        std::string from, to;
    };
    for (const Case& c :
         {Case{"Result=0", "result=0"}, Case{"Time=1", "Time= 1"}, Case{"[PLUGIN1]", "[PLUGIN]"}}) {
        std::string changed = good;
        changed.replace(changed.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(CheckProtocolChecksum(ProtocolIni::FromBytes(changed)), ChecksumState::Changed)
            << c.to;
    }

    EXPECT_EQ(CheckProtocolChecksum(ProtocolIni::FromBytes(base)), ChecksumState::Missing);
    EXPECT_EQ(CheckProtocolChecksum(ProtocolIni::FromBytes(base + "[SECURITY]\n")),
              ChecksumState::Missing);
    EXPECT_EQ(CheckProtocolChecksum(ProtocolIni::FromBytes(base + "[SECURITY]\nChecksum=abc\n")),
              ChecksumState::Changed);
}

}  // namespace
}  // namespace scopra
