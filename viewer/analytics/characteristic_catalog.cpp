/*
 * Gives each distinct characteristic key a slot index in the order keys are first met. Each slot
 * keeps its group, place and first unit, plus a list of any other units seen later. Two maps point
 * into entries_: slots_ by key text, and fixedSlots_ by a packed group and place, so FixedSlot
 * spells a key only once. Slots are never removed, so an index stays valid for the catalog's
 * lifetime.
 */
#include "characteristic_catalog.h"

#include <algorithm>
#include <numeric>

namespace scopra {

size_t CharacteristicCatalog::Slot(const RankedCharacteristic& characteristic) {
    const CharacteristicValue& value = characteristic.characteristic;
    // Reserves the next index for the key; nothing is inserted when the key is already known.
    auto [it, added] = slots_.try_emplace(value.key, entries_.size());
    if (added) {
        // Plug-in keys have no place of their own: the order first met is theirs.
        const int64_t position = characteristic.group == CharacteristicGroup::Plugin
                                     ? static_cast<int64_t>(entries_.size())
                                     : characteristic.position;
        entries_.push_back(Entry{value.key, value.unit, characteristic.group, position, {}});
    } else {
        NoteUnit(it->second, value.unit);
    }
    return it->second;
}

size_t CharacteristicCatalog::FixedSlot(const MeasurementProtocol& protocol,
                                        CharacteristicGroup group, int64_t position,
                                        const std::string& unit) {
    // Places are below 2^32 (window values, switch results, NUMERIC codes).
    const int64_t place = (static_cast<int64_t>(group) << 40) + position;
    auto it = fixedSlots_.find(place);
    if (it != fixedSlots_.end()) {
        NoteUnit(it->second, unit);
        return it->second;
    }
    // Spelled with value 0 and passed through Slot, so a key already met under the same spelling
    // joins its existing slot.
    const size_t slot =
        Slot(RankedCharacteristic{SpellFixed(protocol, group, position, 0), group, position});
    fixedSlots_.emplace(place, slot);
    return slot;
}

void CharacteristicCatalog::NoteUnit(size_t slot, const std::string& unit) {
    Entry& entry = entries_[slot];
    // The first unit is never listed again among the others, and each other unit is listed once.
    // An empty unit counts as a unit.
    if (unit == entry.unit)
        return;
    std::vector<std::string>& others = entry.otherUnits;
    if (std::find(others.begin(), others.end(), unit) == others.end())
        others.push_back(unit);
}

size_t CharacteristicCatalog::Find(const std::string& key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? npos : it->second;
}

std::vector<size_t> CharacteristicCatalog::OrderedSlots() const {
    std::vector<size_t> slots(entries_.size());
    std::iota(slots.begin(), slots.end(), size_t{0});
    // Orders by group, then by position, then by slot index, so the order is total and the same on
    // every run.
    std::sort(slots.begin(), slots.end(), [this](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.group != y.group)
            return x.group < y.group;
        if (x.position != y.position)
            return x.position < y.position;
        return a < b;
    });
    return slots;
}

}  // namespace scopra
