// The characteristic keys met across many protocols, each with a slot number of its own, and
// their order in statistics and tables.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/characteristics.h"

namespace scopra {

class CharacteristicCatalog {
  public:
    // The slot of the characteristic's key, added on first sight (the unit first met stays).
    size_t Slot(const RankedCharacteristic& characteristic);
    // The slot of a fixed place (every group but the plug-ins) of `protocol`, looked up by
    // group and place: the key is spelled only when the place is new. `unit` is the place's
    // unit in this protocol (UTF-8).
    size_t FixedSlot(const MeasurementProtocol& protocol, CharacteristicGroup group,
                     int64_t position, const std::string& unit);
    // The slot of a key, or npos when it was never met.
    size_t Find(const std::string& key) const;
    static constexpr size_t npos = static_cast<size_t>(-1);

    size_t Size() const { return entries_.size(); }
    const std::string& Key(size_t slot) const { return entries_[slot].key; }
    const std::string& Unit(size_t slot) const { return entries_[slot].unit; }
    // The units met for the key beside the first one (the values then mix units: a
    // component measured in N on one station and in kN on another).
    const std::vector<std::string>& OtherUnits(size_t slot) const {
        return entries_[slot].otherUnits;
    }
    // Every slot in the order stats lists the keys: by group, then place within the group,
    // plug-in keys in the order first met.
    std::vector<size_t> OrderedSlots() const;

  private:
    void NoteUnit(size_t slot, const std::string& unit);

    struct Entry {
        std::string key;
        std::string unit;
        CharacteristicGroup group;
        int64_t position;
        std::vector<std::string> otherUnits;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> slots_;
    std::unordered_map<int64_t, size_t> fixedSlots_;  // by group and place
};

}  // namespace scopra
