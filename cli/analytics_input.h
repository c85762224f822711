// What the analytics commands (stats, envelope, table) share: reading many protocols in
// parallel, delivered in argument order, and writing numbers and cells of their TSV output.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analytics/characteristic_catalog.h"
#include "protocol/load_protocol.h"

namespace scopra::cli {

// Reads every file (on several threads, `parts` of each) and hands the protocols with their
// index in `files` to `take`, in argument order, with a progress bar. A file that cannot be
// read is named on stderr and left out; the result is false when any was.
bool ReadProtocols(std::span<const std::string_view> files, ProtocolParts parts,
                   const std::function<void(size_t, MeasurementProtocol&&)>& take);

// Names on stderr every key whose values came in more than one unit: they are taken as they
// stand, so their statistics mix the units.
void WarnOfMixedUnits(const CharacteristicCatalog& catalog);

// The shortest text that reads back to the same double, "." as decimal point.
std::string NumberText(double value);
std::string NumberText(std::optional<double> value);  // empty for none

// A TSV cell holds no tab and no line break.
std::string TsvCell(std::string_view text);

// The ISO 8601 date and time of a protocol's Time.
std::string IsoDateTime(int32_t time);

}  // namespace scopra::cli
