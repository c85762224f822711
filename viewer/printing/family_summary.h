// The information box of the curve family: the common component and station (or
// "Diverse"), the first and last measuring time of the protocols that belong to the
// component, and the counts. Protocols are fed in twice, in the same order: a first sweep
// that settles the component, a second that counts. Qt-free.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/measurement_protocol.h"

namespace scopra {

class FamilySummary {
  public:
    // With `anyComponent` (DATA Compare not 0) every protocol belongs to the family.
    explicit FamilySummary(bool anyComponent) : anyComponent_(anyComponent) {}

    // First sweep.
    void Survey(const ProtocolBasics& basics);
    // Second sweep: true when the protocol belongs to the family (it is counted, and its
    // curve is drawn).
    bool Count(const ProtocolBasics& basics);

    bool BelongsToFamily(const ProtocolBasics& basics) const;
    // The file's bytes as they stand, or "Diverse" (translated, UTF-8).
    std::string ComponentText() const;
    std::string StationText() const;
    bool MixedComponents() const { return mixedComponent_; }
    int32_t FirstTime() const { return first_; }
    int32_t LastTime() const { return last_; }
    int Total() const { return total_; }
    int Io() const { return io_; }
    int Nio() const { return nio_; }

  private:
    bool anyComponent_;
    bool surveyed_ = false;
    std::string component_;
    std::string station_;
    bool mixedComponent_ = false;
    bool mixedStation_ = false;
    int32_t first_ = 0;
    int32_t last_ = 0;
    int total_ = 0;
    int io_ = 0;
    int nio_ = 0;
};

}  // namespace scopra
