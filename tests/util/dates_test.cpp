/*
 * Tests the calendar helpers that count seconds from 1 January 1980. The tests cover FullYear's
 * two-digit year window and DateRecordToSeconds and SecondsToDateRecord at known instants. They
 * also check both conversions for every day up to the 32-bit limit against CivilFromDays, an
 * independent reference calendar. NormalizeDateRecord's rolling of out-of-range fields,
 * SecondsToDateTime's day count and NowRecord are tested as well.
 */
#include "util/dates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace scopra {
namespace {

// Leaves weekday at its default; each field is narrowed to int16_t.
DateRecord Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    DateRecord record;
    record.year = static_cast<int16_t>(year);
    record.month = static_cast<int16_t>(month);
    record.day = static_cast<int16_t>(day);
    record.hour = static_cast<int16_t>(hour);
    record.minute = static_cast<int16_t>(minute);
    record.second = static_cast<int16_t>(second);
    return record;
}

// An independent reference: the proleptic Gregorian civil date of a day count since
// 1970-01-01, by the well-known era-based method.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    // Moves the origin from 1970-01-01 to 1 March of year 0, so each year starts in March and the
    // leap day falls at its end.
    z += 719468;
    // An era is 400 years, or 146097 days. Subtracting 146096 first makes the division round down
    // for negative counts.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Year of the era, from 0 to 399, with the 4-, 100- and 400-year leap corrections removed.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index counted from March as 0, using the 153-days-per-five-months pattern.
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months after December in this March-based year, January and February, belong to the next
    // civil year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

TEST(FullYear, OnlyTheLastTwoDigitsCount) {
    // Only the last two digits count: 80 to 99 map to the 1900s and 0 to 79 to the 2000s. For
    // example, 2085 keeps 85 and becomes 1985.
    EXPECT_EQ(FullYear(5), 2005);
    EXPECT_EQ(FullYear(1985), 1985);
    EXPECT_EQ(FullYear(2085), 1985);
    EXPECT_EQ(FullYear(79), 2079);
    EXPECT_EQ(FullYear(80), 1980);
    EXPECT_EQ(FullYear(0), 2000);
    EXPECT_EQ(FullYear(-5), 1995);
    EXPECT_EQ(FullYear(-95), 2005);  // never outside 1980 .. 2079
}

TEST(DateRecordToSeconds, KnownInstants) {
    EXPECT_EQ(DateRecordToSeconds(Date(1980, 1, 1)), 0);
    // Exactly 800000000 seconds lie between 1980-01-01 and this instant.
    EXPECT_EQ(DateRecordToSeconds(Date(2005, 5, 8, 6, 13, 20)), 800000000);
    // A two-digit year goes through the same window, so year 5 gives the same count as 2005.
    EXPECT_EQ(DateRecordToSeconds(Date(5, 5, 8, 6, 13, 20)), 800000000);
    // This instant is INT32_MAX seconds after the 1980 origin.
    EXPECT_EQ(DateRecordToSeconds(Date(2048, 1, 19, 3, 14, 7)),
              std::numeric_limits<int32_t>::max());
    // Beyond the 32-bit range the count stops at its limit instead of wrapping round.
    EXPECT_EQ(DateRecordToSeconds(Date(2079, 12, 31)), std::numeric_limits<int32_t>::max());
}

TEST(SecondsToDateRecord, EpochIsATuesday) {
    DateRecord epoch = SecondsToDateRecord(0);
    EXPECT_EQ(epoch, Date(1980, 1, 1));
    // Weekdays count from Sunday as 0, so 2 is Tuesday.
    EXPECT_EQ(epoch.weekday, 2);
    DateRecord last = SecondsToDateRecord(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(last.year, 2048);
    EXPECT_EQ(last.month, 1);
    EXPECT_EQ(last.day, 19);
    EXPECT_EQ(last.hour, 3);
    EXPECT_EQ(last.minute, 14);
    EXPECT_EQ(last.second, 7);
    EXPECT_EQ(last.weekday, 0);  // a Sunday
}

TEST(DateConversions, ExactOverTheWholeRange) {
    // Every day from 1 January 1980 to 19 January 2048 at a time of day that wanders through
    // the clock, plus its first and last second: compared with the reference calendar, and
    // converted back.
    constexpr int64_t kDaysTo1980 = 3652;  // 1970-01-01 to 1980-01-01
    // 2147483647 / 86400 gives day 24855, the last day that is at least partly in range.
    constexpr int64_t kLastDay = std::numeric_limits<int32_t>::max() / 86400;
    for (int64_t d = 0; d <= kLastDay; ++d) {
        int year = 0, month = 0, day = 0;
        CivilFromDays(d + kDaysTo1980, year, month, day);
        // Multiplying by 7919 and taking the result modulo 86400 spreads the time of day over the
        // clock from one day to the next.
        int64_t wandering = (d * 7919) % 86400;
        for (int64_t timeOfDay : {int64_t{0}, wandering, int64_t{86399}}) {
            int64_t seconds64 = d * 86400 + timeOfDay;
            // Parts of the last day that lie past INT32_MAX are skipped.
            if (seconds64 > std::numeric_limits<int32_t>::max())
                continue;
            auto seconds = static_cast<int32_t>(seconds64);
            DateRecord record = SecondsToDateRecord(seconds);
            ASSERT_EQ(record.year, year) << seconds;
            ASSERT_EQ(record.month, month) << seconds;
            ASSERT_EQ(record.day, day) << seconds;
            ASSERT_EQ(record.hour * 3600 + record.minute * 60 + record.second, timeOfDay);
            // Day 0 is a Tuesday, so day d falls on weekday (d + 2) mod 7.
            ASSERT_EQ(record.weekday, (d + 2) % 7) << seconds;
            ASSERT_EQ(DateRecordToSeconds(record), seconds);
        }
    }
}

TEST(NormalizeDateRecord, RollsFieldsIntoAValidDate) {
    struct Case {
        DateRecord in;
        DateRecord out;
    };
    const Case cases[] = {
        {Date(2005, 3, 0), Date(2005, 2, 28)},
        {Date(2005, 0, 15), Date(2004, 12, 15)},
        {Date(2005, 13, 1), Date(2006, 1, 1)},
        {Date(2004, 2, 30), Date(2004, 3, 1)},
        {Date(2005, 2, 29), Date(2005, 3, 1)},
        {Date(2004, 2, 29), Date(2004, 2, 29)},
        {Date(2000, 2, 29), Date(2000, 2, 29)},
        {Date(2005, 1, 1, 25, 61, 0), Date(2005, 1, 2, 2, 1, 0)},
        {Date(2005, 1, 1, 0, 0, -1), Date(2004, 12, 31, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        DateRecord normal = NormalizeDateRecord(c.in);
        DateRecord expected = c.out;
        // The cases leave weekday unset, so it is copied over and only the date and time fields
        // are compared.
        expected.weekday = normal.weekday;
        EXPECT_EQ(normal, expected) << c.in.year << "-" << c.in.month << "-" << c.in.day;
    }
    EXPECT_EQ(NormalizeDateRecord(Date(2005, 5, 8)).weekday, 0);  // a Sunday
}

TEST(SecondsToDateTime, DaysSince30December1899) {
    // 29221 days lie from 1899-12-30 to 1980-01-01; adding one and a half days of seconds gives
    // 29222.5.
    EXPECT_DOUBLE_EQ(SecondsToDateTime(0), 29221.0);
    EXPECT_DOUBLE_EQ(SecondsToDateTime(86400 + 43200), 29222.5);
}

TEST(NowRecord, IsAValidDate) {
    DateRecord now = NowRecord();
    // Normalizing an already valid record must change nothing, including its weekday.
    EXPECT_EQ(NormalizeDateRecord(now), now);
}

}  // namespace
}  // namespace scopra
