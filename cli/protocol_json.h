// A MeasurementProtocol as one JSON object: the record's own field names, in its order.
#pragma once

#include <string>

#include "protocol/measurement_protocol.h"
#include "util/number_format.h"

namespace scopra::cli {

// One line of `scopra-cli dump` (without the line end).
std::string ProtocolJson(const MeasurementProtocol& protocol, const NumberFormat& format);

}  // namespace scopra::cli
