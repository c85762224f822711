/*
 * Decides whether a protocol result passes the chosen filter, and turns the date pickers' state
 * into the date selection a search walks.
 */
#include "selection/search_criteria.h"

#include <utility>

namespace scopra {

bool PassesResultFilter(int32_t result, ResultFilter filter) {
    switch (filter) {
        case ResultFilter::OnlyIo:
            return result == 0;
        case ResultFilter::OnlyNio:
            return result != 0;
        case ResultFilter::IoAndNio:
            return true;
        case ResultFilter::PluginNio:
            // Bit 1 alone decides here: result 3 passes, while result 1 is NIO but fails.
            return (result & 2) != 0;
    }
    return true;
}

DateSelection ResolveDateSelection(const DatePickers& pickers) {
    DateSelection selection;
    if (!pickers.enabled)
        return selection;
    selection.first = pickers.first;
    if (pickers.firstChecked) {
        selection.last = pickers.last;
        if (selection.last < selection.first)
            std::swap(selection.first, selection.last);
    } else {
        selection.last = kDayZero;
    }
    // The one-box cases replace what was set above. "Bis" checked alone gives OneDay on
    // pickers.last. Both checked, with "Von" on 10 March and "Bis" on 2 March, give a window from
    // 2 to 10 March.
    if (pickers.firstChecked != pickers.lastChecked) {
        selection.mode = DateMode::OneDay;
        selection.first = pickers.firstChecked ? pickers.first : pickers.last;
        selection.last = selection.first;
    } else {
        selection.mode = DateMode::DateWindow;
    }
    return selection;
}

}  // namespace scopra
