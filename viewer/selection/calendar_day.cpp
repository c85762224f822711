/*
 * Gregorian calendar helpers: leap years, month lengths and the validity of a day. Day steps and
 * weekdays work by converting a day to a count of days since 1 January 1970 and back. The
 * DateRecord conversions copy the three fields, narrowing them to int16_t.
 */
#include "selection/calendar_day.h"

namespace scopra {

bool IsLeapYear(int year) {
    // 1900 is not a leap year, while 2000 and 2024 are.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range yields 0 days, so IsValidCalendarDay rejects any day in it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidCalendarDay(const CalendarDay& day) {
    return day.year >= 1 && day.year <= 9999 && day.day >= 1 &&
           day.day <= DaysInMonth(day.year, day.month);
}

namespace {

// Days since 1 January 1970 (the civil-from-days algorithm of the proleptic calendar).
long DaysFromCivil(int year, int month, int day) {
    // January and February count as months 11 and 12 of the previous year, which puts 29 February
    // at the end of a year. For 1 March 1970: era 4, yearOfEra 370, dayOfYear 0, dayOfEra 135139,
    // and 584388 + 135139 − 719468 gives 59.
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDay CivilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return CalendarDay{year, month, day};
}

}  // namespace

CalendarDay AddDays(const CalendarDay& day, int days) {
    return CivilFromDays(DaysFromCivil(day.year, day.month, day.day) + days);
}

int Weekday(const CalendarDay& day) {
    const long days = DaysFromCivil(day.year, day.month, day.day);  // 1 January 1970: Thursday
    // The split is needed because C++ % keeps the sign of negative operands. Day 0 gives 4
    // (Thursday). Day −4 gives 0 (Sunday). Day −5, 27 December 1969, gives 0 % 7 + 6 = 6
    // (Saturday).
    return static_cast<int>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6);
}

CalendarDay DayOf(const DateRecord& record) {
    return CalendarDay{record.year, record.month, record.day};
}

DateRecord RecordOf(const CalendarDay& day) {
    DateRecord record;
    // The narrowing keeps every value for valid days, since years run up to 9999.
    record.year = static_cast<int16_t>(day.year);
    record.month = static_cast<int16_t>(day.month);
    record.day = static_cast<int16_t>(day.day);
    return record;
}

}  // namespace scopra
