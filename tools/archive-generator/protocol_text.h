// The bytes of a protocol file as the measuring software writes them (Windows-1252, CR LF,
// one empty line after each section), and the later changes that files in an archive go
// through: plug-in results written back, and values edited by hand.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol_content.h"

namespace scopra::archive {

// The CRC the measuring software stores for this content.
uint32_t ContentChecksum(const ProtocolContent& content);

// The file text with SECURITY Checksum set to the content's own CRC (no SECURITY section
// when content.withSecurity is false).
std::string BuildProtocolText(const ProtocolContent& content);
// The same with `storedChecksum` in SECURITY, for a file changed after it was written.
std::string BuildProtocolText(const ProtocolContent& content, uint32_t storedChecksum);

// Adds plug-in results the way a plug-in writes them back: BASIC Plugins counted up, bit 1
// of BASIC Result set for a verdict above 0, a section PLUGIN<n> per result appended, the
// whole file rewritten. The stored checksum stays as it was.
std::string AddPluginResults(std::string_view protocolText,
                             std::span<const PluginResultSection> results);

// The file after someone changed one value (UTF-8) and saved it; the checksum stays.
std::string ChangeValue(std::string_view protocolText, std::string_view section,
                        std::string_view key, std::string_view value);

// Fixed-point text with a point as decimal mark, independent of the locale; never "-0.0".
std::string FixedText(double value, int decimals);

}  // namespace scopra::archive
