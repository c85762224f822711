// The archive's protocol file names: batch, "~", number, an optional tail after "#" or "@",
// then ".txt".
#pragma once

#include <string_view>

namespace scopra {

struct ProtocolNameParts {
    std::string_view batch;  // empty when the name holds no "~"
    std::string_view number;
};

// Cuts the name at its first "#", else its first "@", else its first "."; then splits what
// remains at its first "~". The parts view into `fileName`.
ProtocolNameParts SplitProtocolName(std::string_view fileName);

// True when the batch and the number of `fileName` match their wildcard patterns.
bool MatchProtocolName(std::string_view fileName, std::string_view batchPattern,
                       std::string_view numberPattern);

}  // namespace scopra
