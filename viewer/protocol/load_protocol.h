// Reading a protocol file into a MeasurementProtocol. The readers never fail on content: a
// missing section or key gives the record's defaults, malformed numbers their lenient
// values, and a missing or unreadable file a protocol without sections.
#pragma once

#include <string>
#include <string_view>

#include "protocol/measurement_protocol.h"
#include "protocol/protocol_ini.h"

namespace scopra {

// What a reader fills. WithoutCurve leaves the curve rows undecoded (`curve` empty, the
// curve parameters and `hasChart` read) and the checksum unchecked (Missing): what readers
// of the scalar results (statistics) need, at a fraction of the cost.
enum class ProtocolParts { All, WithoutCurve };

// Reads the file at `path`. When it cannot be read, the record holds the defaults and
// `error` (if given) the reason; otherwise `error` is left untouched.
MeasurementProtocol LoadProtocol(const std::string& path, std::string* error = nullptr,
                                 ProtocolParts parts = ProtocolParts::All);

// The same from the file's bytes; `path` only fills the record's path.
MeasurementProtocol LoadProtocolFromBytes(std::string bytes, const std::string& path);

// The same from an already parsed document.
MeasurementProtocol ReadProtocol(const ProtocolIni& protocol, const std::string& path,
                                 ProtocolParts parts = ProtocolParts::All);

// Section BASIC alone (with the units' fallback to CHART), for callers that only list
// protocols.
ProtocolBasics ReadProtocolBasics(const ProtocolIni& protocol);
ProtocolBasics LoadProtocolBasics(const std::string& path, std::string* error = nullptr);

}  // namespace scopra
