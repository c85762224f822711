// The protocol the viewer benchmarks show: 8000 points of a press-fit curve, two windows, in
// a temporary folder that lives for the run.
#pragma once

#include <string>

namespace scopra::bench {

constexpr int kBenchPoints = 8000;

// Writes the file on first use and returns its path.
const std::string& BenchProtocolPath();
// The same curve with another zoom range (so that the axes change between the two).
const std::string& BenchProtocolPathOtherZoom();
// The same curve and zoom with another verdict (stepping through one batch).
const std::string& BenchProtocolPathSameZoom();
// Removes the folder of the file.
void RemoveBenchProtocol();

}  // namespace scopra::bench
