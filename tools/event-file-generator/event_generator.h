// Sample event files: the records a Q-DAS plug-in writes into "QsStat.sta" when a transfer to
// the statistics software goes wrong, nine fields each, scrambled as the plug-in stores them.
#pragma once

#include <cstdint>
#include <string>

namespace scopra::events {

struct EventFileOptions {
    int count = 100;    // records
    uint32_t seed = 1;  // the same seed gives the same file
};

// The unscrambled text of `options.count` records: date, time, kind of event, component,
// part number, device, characteristic, message, transfer file.
std::string GenerateEventText(const EventFileOptions& options);

}  // namespace scopra::events
