#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace scopra {

struct VersionRecord {
    std::array<uint16_t, 4> fileVersion{};     // major, minor, release, build
    std::array<uint16_t, 4> productVersion{};  // the same numbers for our files
    bool debug = false;
    bool prerelease = false;
    bool privateBuild = false;
    bool specialBuild = false;
    std::time_t fileTime = 0;  // last write time of the file
};

// Reads the "VERSIONINFO" ELF section (four little-endian 16-bit numbers). No value when the
// file has none.
std::optional<VersionRecord> ReadVersionInfo(const std::string& path);
// "1.0.3.12"
std::string VersionString(const VersionRecord& record);
// "V" + VersionString, or "V0.0.0.0" for a file without version information.
std::string VersionTextOf(const std::string& path);

}  // namespace scopra
