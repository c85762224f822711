/*
 * Tests the date presets, the way checked date pickers turn into a date walk, and the result
 * filter, all as pure functions with fixed dates. ApplyDatePreset is always given an explicit
 * today, so week, month and year bounds are checked around a Sunday, a Monday, year ends and leap
 * years. ResolveDateSelection is driven by every combination of the enabled flag and the two check
 * marks.
 */
#include "selection/date_presets.h"

#include <gtest/gtest.h>

#include "selection/search_criteria.h"

namespace scopra {
namespace {

// 17 March 2024 is a Sunday and the next day a Monday, the two ends of a Monday-to-Sunday week.
constexpr CalendarDay kSunday{2024, 3, 17};
constexpr CalendarDay kMonday{2024, 3, 18};

// Starts the pickers on a date far from every case, so that a field the preset leaves alone is
// easy to spot.
DatePickers Preset(DateRange range, CalendarDay today) {
    DatePickers start;
    start.first = start.last = CalendarDay{2000, 6, 6};
    return ApplyDatePreset(range, start, today);
}

TEST(DatePresetsTest, WeeksRunFromMondayToSunday) {
    struct Case {
        DateRange range;
        CalendarDay today, first, last;
    };
    // A Sunday still belongs to the week that began on the Monday before, so from 17 March last
    // week is 4 to 10 March; from Wednesday 3 January 2024 it reaches back across the year end.
    const Case cases[] = {
        {DateRange::LastWeek, kSunday, {2024, 3, 4}, {2024, 3, 10}},
        {DateRange::LastWeek, kMonday, {2024, 3, 11}, {2024, 3, 17}},
        {DateRange::ThisWeek, kSunday, {2024, 3, 11}, {2024, 3, 17}},
        {DateRange::ThisWeek, kMonday, {2024, 3, 18}, {2024, 3, 24}},
        {DateRange::LastWeek, {2024, 1, 3}, {2023, 12, 25}, {2023, 12, 31}},
    };
    for (const Case& c : cases) {
        DatePickers p = Preset(c.range, c.today);
        EXPECT_TRUE(p.enabled);
        EXPECT_EQ(p.first, c.first) << static_cast<int>(c.range);
        EXPECT_EQ(p.last, c.last) << static_cast<int>(c.range);
        EXPECT_TRUE(p.firstChecked && p.lastChecked);
    }
}

TEST(DatePresetsTest, MonthAndYearBounds) {
    struct Case {
        DateRange range;
        CalendarDay today, first, last;
    };
    // February spans 29 days in 2024 and 28 in 2023; 2100 is divisible by 100 but not by 400, so
    // it too gets 28.
    const Case cases[] = {
        {DateRange::LastMonth, {2024, 1, 15}, {2023, 12, 1}, {2023, 12, 31}},
        {DateRange::ThisMonth, {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
        {DateRange::ThisMonth, {2023, 2, 10}, {2023, 2, 1}, {2023, 2, 28}},
        {DateRange::LastMonth, {2024, 3, 31}, {2024, 2, 1}, {2024, 2, 29}},
        {DateRange::ThisMonth, {2024, 12, 31}, {2024, 12, 1}, {2024, 12, 31}},
        {DateRange::LastYear, {2024, 1, 1}, {2023, 1, 1}, {2023, 12, 31}},
        {DateRange::ThisYear, {2024, 7, 4}, {2024, 1, 1}, {2024, 12, 31}},
        // Beyond the range of the packed protocol time the presets still hold.
        {DateRange::ThisMonth, {2100, 2, 3}, {2100, 2, 1}, {2100, 2, 28}},
    };
    for (const Case& c : cases) {
        DatePickers p = Preset(c.range, c.today);
        EXPECT_EQ(p.first, c.first) << static_cast<int>(c.range) << " " << c.today.year;
        EXPECT_EQ(p.last, c.last) << static_cast<int>(c.range) << " " << c.today.year;
    }
}

TEST(DatePresetsTest, SingleDaysLeaveBisAloneAndAnyDateDisables) {
    // 1 March 2024 minus one day crosses into a leap February; only the first picker is set and
    // checked, the last keeps its starting date.
    DatePickers yesterday = Preset(DateRange::Yesterday, CalendarDay{2024, 3, 1});
    EXPECT_EQ(yesterday.first, (CalendarDay{2024, 2, 29}));
    EXPECT_TRUE(yesterday.firstChecked);
    EXPECT_FALSE(yesterday.lastChecked);
    EXPECT_EQ(yesterday.last, (CalendarDay{2000, 6, 6}));

    DatePickers today = Preset(DateRange::Today, kSunday);
    EXPECT_EQ(today.first, kSunday);

    // AnyDate only disables and unchecks; the dates chosen before remain in the pickers.
    DatePickers any = ApplyDatePreset(DateRange::AnyDate, today, kSunday);
    EXPECT_FALSE(any.enabled);
    EXPECT_FALSE(any.firstChecked || any.lastChecked);
    EXPECT_EQ(any.first, kSunday);  // dates stay
}

TEST(DateSelectionTest, PickersChooseTheWalk) {
    const CalendarDay march1{2024, 3, 1}, march9{2024, 3, 9};
    struct Case {
        const char* what;
        DatePickers pickers;
        DateMode mode;
        CalendarDay first, last;
    };
    // Pickers are enabled, first date, first checked, last date, last checked; reversed dates are
    // swapped, one checked picker gives a single day, and none checked gives a window from the
    // first date to kDayZero.
    const Case cases[] = {
        {"disabled", {false, march1, true, march9, true}, DateMode::AllDates, {}, {}},
        {"both", {true, march1, true, march9, true}, DateMode::DateWindow, march1, march9},
        {"reversed", {true, march9, true, march1, true}, DateMode::DateWindow, march1, march9},
        {"only Von", {true, march9, true, march1, false}, DateMode::OneDay, march9, march9},
        {"only Bis", {true, march9, false, march1, true}, DateMode::OneDay, march1, march1},
        {"both cleared",
         {true, march1, false, march9, false},
         DateMode::DateWindow,
         march1,
         kDayZero},
    };
    for (const Case& c : cases) {
        DateSelection s = ResolveDateSelection(c.pickers);
        EXPECT_EQ(s.mode, c.mode) << c.what;
        if (c.mode != DateMode::AllDates) {
            EXPECT_EQ(s.first, c.first) << c.what;
            EXPECT_EQ(s.last, c.last) << c.what;
        }
    }
}

TEST(ResultFilterTest, KeepsByVerdictBits) {
    struct Case {
        int32_t result;
        bool io, nio, all, pluginNio;
    };
    // 0 counts as IO and any other value as NIO; PluginNio keeps 2, 3 and -1 but not 1, as a test
    // of the bit of value 2 would.
    const Case cases[] = {
        {0, true, false, true, false}, {1, false, true, true, false}, {2, false, true, true, true},
        {3, false, true, true, true},  {-1, false, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassesResultFilter(c.result, ResultFilter::OnlyIo), c.io) << c.result;
        EXPECT_EQ(PassesResultFilter(c.result, ResultFilter::OnlyNio), c.nio) << c.result;
        EXPECT_EQ(PassesResultFilter(c.result, ResultFilter::IoAndNio), c.all) << c.result;
        EXPECT_EQ(PassesResultFilter(c.result, ResultFilter::PluginNio), c.pluginNio) << c.result;
    }
}

}  // namespace
}  // namespace scopra
