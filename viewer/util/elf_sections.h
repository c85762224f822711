// Reading a named section of an ELF file (32- or 64-bit, either byte order) without loading
// or running it. Used for the version information and the plug-in marker.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

// The bytes of the first section called `name`; no value when the file is not a readable
// ELF file or has no such section (or the section has no bytes in the file). Never reads
// outside the file, whatever its header claims.
std::optional<std::vector<uint8_t>> ReadElfSection(const std::string& path, std::string_view name);

// The same for an ELF image already in memory.
std::optional<std::vector<uint8_t>> ReadElfSectionFromBytes(std::span<const uint8_t> image,
                                                            std::string_view name);

}  // namespace scopra
