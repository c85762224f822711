// The date presets of the search page ("Datum") and what the two date pickers then hold.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "selection/calendar_day.h"
#include "util/translate.h"

namespace scopra {

// In the order of the drop-down list.
enum class DateRange {
    Yesterday,
    Today,
    LastWeek,
    ThisWeek,
    LastMonth,
    ThisMonth,
    LastYear,
    ThisYear,
    AnyDate,
};

// The German entries of the drop-down list, in the order of DateRange.
constexpr std::array<std::string_view, 9> kDateRangeTexts = {
    GermanText("gestern"),      GermanText("heute"),         GermanText("letzte Woche"),
    GermanText("diese Woche"),  GermanText("letzten Monat"), GermanText("diesen Monat"),
    GermanText("letztes Jahr"), GermanText("dieses Jahr"),   GermanText("beliebiges Datum"),
};

// The two pickers "Von" and "Bis": enabled together, each with a date and a check box.
struct DatePickers {
    bool enabled = false;
    CalendarDay first;
    bool firstChecked = false;
    CalendarDay last;
    bool lastChecked = false;

    bool operator==(const DatePickers&) const = default;
};

// Today's date; the dialog uses the local clock, tests set their own.
using TodayClock = std::function<CalendarDay()>;
CalendarDay LocalToday();

// The pickers after choosing `range` on `today` (a week runs from Monday to Sunday); values
// the preset does not set stay as in `current`.
DatePickers ApplyDatePreset(DateRange range, const DatePickers& current, CalendarDay today);

}  // namespace scopra
