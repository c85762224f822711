// The packed time of protocols (seconds since 1 January 1980 00:00:00, local wall-clock
// time, signed 32 bits) and its date record. No time-zone arithmetic anywhere.
#pragma once

#include <cstdint>

namespace scopra {

struct DateRecord {
    int16_t year = 1980;
    int16_t month = 1;  // 1..12 (out-of-range values roll over when normalised)
    int16_t day = 1;    // 1..31
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t weekday = 2;  // 0 Sunday .. 6 Saturday

    bool operator==(const DateRecord&) const = default;
};

// Only the last two digits count: 2000 + y below 80, else 1900 + y.
int FullYear(int year);
int32_t DateRecordToSeconds(const DateRecord& record);
DateRecord SecondsToDateRecord(int32_t seconds);
DateRecord NormalizeDateRecord(const DateRecord& record);
DateRecord NowRecord();

// Days since 30 December 1899 (the day scale of date-times).
double SecondsToDateTime(int32_t seconds);

}  // namespace scopra
