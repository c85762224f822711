/*
 * Summary of one curve family, built from two sweeps over the same protocols. The first Survey
 * takes its protocol as reference, and later ones only flag a differing component or station.
 * Unless anyComponent is set, a protocol belongs only while no component has differed and it
 * matches the reference. With mixed components, nothing is counted.
 */
#include "printing/family_summary.h"

#include "util/codepage.h"
#include "util/translate.h"

namespace scopra {

bool FamilySummary::BelongsToFamily(const ProtocolBasics& basics) const {
    return anyComponent_ || (!mixedComponent_ && basics.component == component_);
}

void FamilySummary::Survey(const ProtocolBasics& basics) {
    if (!surveyed_) {
        surveyed_ = true;
        component_ = basics.component;
        station_ = basics.caption;
        first_ = basics.time;
        last_ = basics.time;
    } else {
        mixedComponent_ = mixedComponent_ || basics.component != component_;
        mixedStation_ = mixedStation_ || basics.caption != station_;
    }
    // Membership is judged with the mixture known so far, so earlier matching protocols may
    // already have widened the span.
    if (!BelongsToFamily(basics)) {
        return;
    }
    // A time of 0 (no time at all) is never moved.
    if (first_ != 0 && basics.time < first_) {
        first_ = basics.time;
    }
    if (last_ != 0 && basics.time > last_) {
        last_ = basics.time;
    }
}

bool FamilySummary::Count(const ProtocolBasics& basics) {
    if (!BelongsToFamily(basics)) {
        return false;
    }
    ++total_;
    // Result 0 counts as IO; any other value counts as NIO.
    if (basics.result == 0) {
        ++io_;
    } else {
        ++nio_;
    }
    return true;
}

std::string FamilySummary::ComponentText() const {
    return mixedComponent_ ? Translate("Diverse") : Cp1252ToUtf8(component_);
}

std::string FamilySummary::StationText() const {
    return mixedStation_ ? Translate("Diverse") : Cp1252ToUtf8(station_);
}

}  // namespace scopra
