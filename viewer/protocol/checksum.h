// The change check of protocols: a CRC over the result sections, compared with the value the
// measuring software stored in SECURITY "Checksum". It detects changes; it protects nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "protocol/protocol_ini.h"

namespace scopra {

enum class ChecksumState : int32_t { Equal = 0, Changed = 1, Missing = 2 };

// Reflected CRC-32 (polynomial 0xEDB88320), register started at 0, no final inversion.
uint32_t Crc32NoInversion(uint32_t crc, std::string_view bytes);

// The CRC over the lines (without line ends) of the first sections BASIC, WINDOW, NUMERIC,
// SWITCH, CHART and PLUGIN, in that fixed order.
uint32_t ProtocolChecksum(const ProtocolIni& protocol);
ChecksumState CheckProtocolChecksum(const ProtocolIni& protocol);

}  // namespace scopra
