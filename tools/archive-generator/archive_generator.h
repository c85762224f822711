// A whole data directory: year, day and component folders with protocols named
// batch "~" number (some with "#" or "@" tails, some without a batch), spread over working
// days of several years. The same options and seed always give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol_factory.h"
#include "util/dates.h"

namespace scopra::archive {

// The plan of an archive is held in memory; a million protocols is far beyond any use.
inline constexpr int kMaxArchiveCount = 1000000;

struct ArchiveOptions {
    int count = 300;
    uint64_t seed = 1;
    int years = 3;
    DateRecord lastDay{2025, 6, 27, 0, 0, 0, 5};
    OddCases odd;
};

struct PlannedProtocol {
    std::string relativePath;  // "yyyy/mmdd/Component/Batch~Number.txt"
    size_t station = 0;        // index into StationCatalog()
    PartIdentity part;
    uint64_t stream = 0;  // the protocol's own random stream
};

struct ArchiveEntry {
    std::string relativePath;
    GeneratedProtocol protocol;
};

// The folders, names, times and parts of the archive, in chronological order.
std::vector<PlannedProtocol> PlanArchive(const ArchiveOptions& options);

// Builds every planned protocol and hands it to `sink` (in plan order); stops and returns
// false as soon as the sink returns false.
bool GenerateArchive(const ArchiveOptions& options,
                     const std::function<bool(const ArchiveEntry&)>& sink);

// Writes the archive below `directory` (created when missing; files of the same names are
// replaced, nothing else is touched). `manifest`, when not empty, receives one line per
// protocol: path, expected checksum state, result, points, notes (tab-separated).
bool WriteArchive(const ArchiveOptions& options, const std::string& directory,
                  const std::string& manifest, std::string* error);

}  // namespace scopra::archive
