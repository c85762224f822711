// The characteristics of a protocol: every scalar result it holds under a stable key, the
// values that statistics, tables and the archive index compare across protocols.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/running_stats.h"
#include "protocol/measurement_protocol.h"

namespace scopra {

struct CharacteristicValue {
    std::string key;  // as `scopra-cli stats` prints it (UTF-8)
    double value = 0;
    std::string unit;  // may be empty (UTF-8)
};

// Every characteristic one protocol holds, in a stable order (the order stats lists them):
// - curve.last.x .. curve.ymax.y: the eight values of BASIC "Curve", when the key is there;
// - window<N>.entry.x .. window<N>.extra: the nine result values of each window whose
//   result style is not 0;
// - numeric.<code>: the NUMERIC values by identifier code, codes ascending (the first value
//   of a code that appears twice);
// - switch.<1..15>, switch2.<1..3>: the switch-test results, when there is a SWITCH section;
// - plugin.<name>.<value name>: the number values (type 3) of the plug-in sections, in
//   section and value order (the first of a key that appears twice).
// A characteristic a protocol does not hold is left out, never given as zero. Units: the
// axis units for x and y values, the plug-in value's own unit, empty otherwise.
std::vector<CharacteristicValue> ExtractCharacteristics(const MeasurementProtocol& protocol);

// The order of characteristics across protocols: by group (curve, windows, numeric, switch,
// plug-ins), then by place within the group. Plug-in keys have no place of their own
// (position 0): they keep the order in which they are first met.
enum class CharacteristicGroup { Curve, Window, Numeric, Switch, Plugin };
struct RankedCharacteristic {
    CharacteristicValue characteristic;
    CharacteristicGroup group = CharacteristicGroup::Curve;
    int64_t position = 0;
};
// ExtractCharacteristics with each value's group and place.
std::vector<RankedCharacteristic> ExtractRankedCharacteristics(const MeasurementProtocol& protocol);

// The same characteristics handed over one at a time, in the same order, with the keys of the
// fixed places (every group but the plug-ins) left unspelled: code that runs over many
// protocols looks a value up by group and place and spells its key (SpellFixed) only the
// first time it meets it.
class CharacteristicSink {
  public:
    virtual ~CharacteristicSink() = default;
    virtual void TakeFixed(CharacteristicGroup group, int64_t position, double value) = 0;
    // A plug-in value, with its key and unit; `position` is 0.
    virtual void TakeNamed(RankedCharacteristic&& value) = 0;
};
void WalkCharacteristics(const MeasurementProtocol& protocol, CharacteristicSink& sink);

// Which axis unit a fixed place takes (the X or Y unit of its protocol, or none).
enum class CharacteristicAxis { None, X, Y };
CharacteristicAxis AxisOfPlace(CharacteristicGroup group, int64_t position);

// The tolerance a window's definition puts on a value of its result at `position` (group
// Window): an IO curve passes the window within its edges, so an X value lies between the
// window's X edges and a Y value between its Y edges. None for the extra value (hysteresis or
// gradient) and for a window whose definition has style 0.
std::optional<Limits> WindowBounds(const MeasurementProtocol& protocol, int64_t position);

// The key of a fixed place and its unit in `protocol` (UTF-8).
CharacteristicValue SpellFixed(const MeasurementProtocol& protocol, CharacteristicGroup group,
                               int64_t position, double value);

}  // namespace scopra
