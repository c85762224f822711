// "Messdatum" as the lists show it: the protocol time in the system's short date and long
// time format, the time left out at midnight.
#pragma once

#include <QString>
#include <cstdint>

namespace scopra {

QString MeasureDateText(int32_t time);

}  // namespace scopra
