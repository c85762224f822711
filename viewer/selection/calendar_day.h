// A whole day of the calendar, as the date pickers and the archive's day folders give it.
#pragma once

#include <compare>

#include "util/dates.h"

namespace scopra {

struct CalendarDay {
    int year = 1899;
    int month = 12;
    int day = 30;

    // The analyser mistakes the defaulted comparison for a literal 0 pointer.
    auto operator<=>(const CalendarDay&) const = default;  // NOLINT(modernize-use-nullptr)
};

// The origin of the date-time day scale (30 December 1899): the upper bound of a date window
// whose "Von" box is unchecked, so that no dated day folder lies inside it.
constexpr CalendarDay kDayZero{1899, 12, 30};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Year 1 to 9999, month 1 to 12, day within its month.
bool IsValidCalendarDay(const CalendarDay& day);

// Whole-day steps and weekdays on the proleptic Gregorian calendar, exact for every year
// (the packed protocol time would overflow in 2048; a date preset must not).
CalendarDay AddDays(const CalendarDay& day, int days);
// 0 Sunday .. 6 Saturday, as in the date record.
int Weekday(const CalendarDay& day);

CalendarDay DayOf(const DateRecord& record);
DateRecord RecordOf(const CalendarDay& day);

}  // namespace scopra
