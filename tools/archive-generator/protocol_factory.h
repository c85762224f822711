// One protocol of a station: a part's curve drawn around the station's nominal curve,
// evaluated the way the device evaluates it, written as the device writes it, and then
// possibly changed the way files in a real archive get changed.
#pragma once

#include <cstdint>
#include <string>

#include "random_source.h"
#include "station_setup.h"

namespace scopra::archive {

// How the stored checksum is expected to compare when the file is read.
enum class ChecksumExpectation { Equal, Changed, Missing };
const char* ExpectationName(ChecksumExpectation expectation);

struct PartIdentity {
    int32_t time = 0;  // seconds since 1980
    std::string batch, index, user, remark;
};

// Shares of the odd cases, each decided per protocol.
struct OddCases {
    double defect = 0.07;        // a bad part: force, contact or stroke off
    double noSecurity = 0.02;    // software that writes no SECURITY section
    double editedByHand = 0.03;  // a value changed after the checksum was written
    double areaJudged = 0.08;    // the curve-area plug-in ran on it (once or twice)
    double deviceError = 0.03;   // Errorcode with bits set (stations that write it)
    bool tinyCurves = false;     // 20 to 60 points instead of the station's count
};

struct GeneratedProtocol {
    std::string text;  // the file's bytes
    ChecksumExpectation checksum = ChecksumExpectation::Equal;
    int32_t result = 0;  // BASIC Result as written
    int points = 0;      // points stored in the rows
    bool editedByHand = false;
    int pluginResults = 0;
};

GeneratedProtocol MakeProtocol(const StationSetup& station, const PartIdentity& part,
                               const OddCases& odd, RandomSource& random);

}  // namespace scopra::archive
