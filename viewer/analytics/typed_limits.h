// Tolerance limits the user typed in the statistics window, kept per component and
// characteristic in QSettings (organisation "Ostrak", application "Tarvex"):
//
//   StatisticsLimits/_<component>/<characteristic>   Lower, Upper (either may be missing)
//
// Component and characteristic are percent-encoded, so that any name is one key.
#pragma once

#include <map>
#include <string>

#include "analytics/running_stats.h"

namespace scopra {

// Every characteristic with typed limits of `component` (UTF-8).
std::map<std::string, Limits> LoadTypedLimits(const std::string& component);
// Keeps `limits` for the characteristic; limits with neither side are removed.
void SaveTypedLimits(const std::string& component, const std::string& key, const Limits& limits);

}  // namespace scopra
