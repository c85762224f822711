// The measuring stations of the sample plant: one measuring program per component, each
// with its own curve shape, units, row encoding, windows, numeric results and habits of the
// software version that runs it (Errorcode written or not, Param with or without its tail,
// checksum written in decimal or hexadecimal, batch names in the file names or not).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_model.h"
#include "curve_scaling.h"
#include "protocol_content.h"

namespace scopra::archive {

// How the curve-area plug-in is configured for a station, if it runs there at all.
struct AreaJudging {
    bool enabled = false;
    int referenceStyle = 0;  // 0 zero, 1 last point, 2 point of largest X, 3/4 smallest/largest Y
    double offset = 0;
    double tolerance = 0.1;  // limits: nominal area times (1 -/+ tolerance)
};

struct StationProgram {
    std::string component;
    int32_t program = 1;
    std::string caption, device, creator;
    int32_t family = 6218, hardware = 0, version = 0, generation = 0;
    std::string unitX, unitY;
    bool unitsInBasic = true;
    int decimals = 3;

    CurveShape shape;      // the nominal curve of a good part
    double spread = 0.03;  // relative scatter of the parts

    int encoding = 1;
    ScalingChoice scaling;
    int pointsPerRow = kMaxPointsPerRow;
    bool extendedParam = true;
    int32_t requestedCount = 1000;

    bool writesErrorcode = true;
    ChecksumForm checksumForm = ChecksumForm::SignedDecimal;

    std::vector<int32_t> windowStyles;  // window n gets style [n-1]; empty: no WINDOW section
    std::array<int32_t, 10> ident4{}, ident5{};
    bool numeric = true;
    bool switchTest = false;

    std::string batchPrefix;  // empty: the station writes no batch (file names without "~")
    int numberDigits = 6;
    AreaJudging area;
    double traceabilityShare = 0;  // share of parts a traceability plug-in reported on
};

const std::vector<StationProgram>& StationCatalog();

}  // namespace scopra::archive
