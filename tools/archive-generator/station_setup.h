// What is set up on a station once, from the curve of a good part: the evaluation windows
// around it, the display range, and the area limits of the curve-area plug-in.
#pragma once

#include <array>

#include "protocol_content.h"
#include "station_catalog.h"

namespace scopra::archive {

struct StationSetup {
    const StationProgram* program = nullptr;
    std::array<WindowDefinitionLine, 10> windows{};
    std::array<double, 4> zoom{};
    double minArea = 0, maxArea = 1;
};

StationSetup PrepareStation(const StationProgram& program);

// The reference level of the area plug-in for a style, from the BASIC curve results.
double AreaReference(int style, const std::array<double, 8>& curveResults);

}  // namespace scopra::archive
