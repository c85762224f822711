// Tolerance limits given as text: one line per characteristic, "key<TAB>lower<TAB>upper",
// either limit may be empty. Empty lines are skipped.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "analytics/running_stats.h"

namespace scopra {

struct LimitsLineError {
    size_t line = 0;  // 1-based
    std::string text;
};

// The limits by key, or the first line that does not parse (no key, a limit that is not a
// whole number in "." notation, more than three fields).
std::variant<std::map<std::string, Limits>, LimitsLineError> ParseLimits(std::string_view text);

}  // namespace scopra
