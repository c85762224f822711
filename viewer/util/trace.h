// Trace hooks of the report code. The program keeps no log: both do nothing.
#pragma once

#include <string_view>

namespace scopra {

inline void TraceText(std::string_view) {}
inline void TraceValue(double) {}

}  // namespace scopra
