/*
 * Reads four little-endian 16-bit numbers from the file's VERSIONINFO section, copies them as the
 * product version, adds the file's modification time, and formats them as dotted text.
 */
#include "version_info.h"

#include <sys/stat.h>

#include "elf_sections.h"

namespace scopra {

std::optional<VersionRecord> ReadVersionInfo(const std::string& path) {
    std::optional<std::vector<uint8_t>> section = ReadElfSection(path, "VERSIONINFO");
    // Fewer than 8 bytes cannot hold all four numbers.
    if (!section || section->size() < 8)
        return std::nullopt;
    VersionRecord record;
    for (size_t i = 0; i < 4; ++i) {
        record.fileVersion[i] =
            static_cast<uint16_t>((*section)[2 * i] | ((*section)[2 * i + 1] << 8));
    }
    record.productVersion = record.fileVersion;
    struct stat info {};
    // When stat fails, fileTime stays 0.
    if (::stat(path.c_str(), &info) == 0)
        record.fileTime = info.st_mtime;
    return record;
}

std::string VersionString(const VersionRecord& record) {
    std::string text;
    for (size_t i = 0; i < record.fileVersion.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(record.fileVersion[i]);
    }
    return text;
}

std::string VersionTextOf(const std::string& path) {
    std::optional<VersionRecord> record = ReadVersionInfo(path);
    return "V" + VersionString(record.value_or(VersionRecord{}));
}

}  // namespace scopra
