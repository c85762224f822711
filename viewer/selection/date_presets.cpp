/*
 * Turns a date preset into the values of the two date pickers. Single days set and check only the
 * first picker. Weeks, months and years set both ends of a window and check both. "Any date"
 * unchecks both pickers and leaves them disabled. The helpers find the Monday of a week and the
 * first and last day of a month, including the step back over a year boundary.
 */
#include "selection/date_presets.h"

namespace scopra {
namespace {

CalendarDay MondayOfWeek(CalendarDay day) {
    // Steps back one day at a time until Weekday gives 1, which is at most six steps. A day for
    // which Weekday is already 1 comes back unchanged.
    while (Weekday(day) != 1)
        day = AddDays(day, -1);
    return day;
}

CalendarDay FirstOfMonth(int year, int month) {
    // A single step back is all that is handled: month 0 becomes December of the previous year, so
    // (2024, 0) gives 2023-12-01.
    if (month < 1) {
        month += 12;
        --year;
    }
    return CalendarDay{year, month, 1};
}

CalendarDay LastOfMonth(CalendarDay first) {
    return CalendarDay{first.year, first.month, DaysInMonth(first.year, first.month)};
}

}  // namespace

CalendarDay LocalToday() {
    return DayOf(NowRecord());
}

DatePickers ApplyDatePreset(DateRange range, const DatePickers& current, CalendarDay today) {
    DatePickers pickers = current;
    pickers.enabled = range != DateRange::AnyDate;
    auto window = [&pickers](CalendarDay first, CalendarDay last) {
        pickers.first = first;
        pickers.last = last;
        pickers.firstChecked = pickers.lastChecked = true;
    };
    switch (range) {
        case DateRange::Yesterday:
        case DateRange::Today:
            // Single days check the first picker only and uncheck the second. The second picker's
            // date stays as it was in `current`.
            pickers.first = range == DateRange::Today ? today : AddDays(today, -1);
            pickers.firstChecked = true;
            pickers.lastChecked = false;
            break;
        case DateRange::LastWeek:
        case DateRange::ThisWeek: {
            CalendarDay monday = MondayOfWeek(today);
            if (range == DateRange::LastWeek)
                monday = AddDays(monday, -7);
            window(monday, AddDays(monday, 6));
            break;
        }
        case DateRange::LastMonth:
        case DateRange::ThisMonth: {
            CalendarDay first =
                FirstOfMonth(today.year, today.month - (range == DateRange::LastMonth ? 1 : 0));
            window(first, LastOfMonth(first));
            break;
        }
        case DateRange::LastYear:
        case DateRange::ThisYear: {
            int year = today.year - (range == DateRange::LastYear ? 1 : 0);
            window(CalendarDay{year, 1, 1}, CalendarDay{year, 12, 31});
            break;
        }
        case DateRange::AnyDate:
            pickers.firstChecked = pickers.lastChecked = false;
            break;
    }
    return pickers;
}

}  // namespace scopra
