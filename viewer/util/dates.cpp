#include "dates.h"

#include <ctime>
#include <limits>

namespace scopra {
namespace {

// The month arithmetic uses the factor 30.60001 (and the year length 365.24267): the tiny
// excess keeps products such as 5 * 30.6 from falling just below a whole number. For the
// small operands that occur here the exact decimal product is never a whole number, so
// integer arithmetic on the scaled constants truncates exactly like the floating-point form
// would, without depending on rounding.
int64_t TruncMonthDays(int64_t k) {
    return k * 306001 / 10000;
}  // trunc(k * 30.60001)
int64_t TruncMonthIndex(int64_t e) {
    return e * 100000 / 3060001;
}  // trunc(e / 30.60001)
int64_t TruncYears(int64_t days) {
    return days * 100000 / 36524267;
}  // trunc(days / 365.24267)

constexpr int64_t kSecondsPerDay = 86400;

// Division rounding toward minus infinity, so that seconds before 1980 still give a time
// of day between 00:00:00 and 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t Saturate32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

int FullYear(int year) {
    int y = ((year % 100) + 100) % 100;
    return y < 80 ? 2000 + y : 1900 + y;
}

int32_t DateRecordToSeconds(const DateRecord& record) {
    int64_t y = FullYear(record.year);
    int64_t m = record.month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    int64_t days =
        TruncMonthDays(m + 1) + y / 4 + y / 400 + record.day + 365 * y - y / 100 - 723243;
    // Out-of-range fields are allowed; a date beyond the 32-bit range stops at its limit
    // instead of wrapping round to an unrelated date.
    return Saturate32(days * kSecondsPerDay + int64_t{record.hour} * 3600 +
                      int64_t{record.minute} * 60 + record.second);
}

DateRecord SecondsToDateRecord(int32_t seconds) {
    int64_t d = FloorDiv(seconds, kSecondsPerDay);
    int64_t r = seconds - d * kSecondsPerDay;
    DateRecord record;
    record.weekday = static_cast<int16_t>(((d + 723123) % 7 + 7) % 7);
    int64_t y = TruncYears(d + 723121);
    int64_t e = d + y / 100 - 365 * y - y / 400 - y / 4 + 723243;
    int64_t f = TruncMonthIndex(e);
    int64_t month = f - 1;
    int64_t day = e - TruncMonthDays(f);
    if (month > 12) {
        month -= 12;
        y += 1;
    }
    if (day == 29 && month == 2 && y % 4 != 0) {
        day = 1;
        month = 3;
    }
    record.year = static_cast<int16_t>(y);
    record.month = static_cast<int16_t>(month);
    record.day = static_cast<int16_t>(day);
    record.hour = static_cast<int16_t>(r / 3600);
    record.minute = static_cast<int16_t>((r - 3600 * (r / 3600)) / 60);
    record.second = static_cast<int16_t>(r % 60);
    return record;
}

DateRecord NormalizeDateRecord(const DateRecord& record) {
    return SecondsToDateRecord(DateRecordToSeconds(record));
}

DateRecord NowRecord() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateRecord record;
    record.year = static_cast<int16_t>(local.tm_year + 1900);
    record.month = static_cast<int16_t>(local.tm_mon + 1);
    record.day = static_cast<int16_t>(local.tm_mday);
    record.hour = static_cast<int16_t>(local.tm_hour);
    record.minute = static_cast<int16_t>(local.tm_min);
    record.second = static_cast<int16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    record.weekday = static_cast<int16_t>(local.tm_wday);
    return record;
}

double SecondsToDateTime(int32_t seconds) {
    return static_cast<double>(seconds) / kSecondsPerDay + 29221;
}

}  // namespace scopra
