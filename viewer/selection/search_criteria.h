// What one archive search looks for: where, which names, which days, which results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "selection/date_presets.h"
#include "util/translate.h"

namespace scopra {

// In the order of the drop-down list "Ergebnis".
enum class ResultFilter { OnlyIo, OnlyNio, IoAndNio, PluginNio };

constexpr std::array<std::string_view, 4> kResultFilterTexts = {
    GermanText("Nur IO"), GermanText("Nur NIO"), GermanText("IO + NIO"), GermanText("Plug-In NIO")};

// BASIC Result is a bit set: 0 is IO, any other value NIO, bit 1 a plug-in's NIO.
bool PassesResultFilter(int32_t result, ResultFilter filter);

enum class DateMode {
    AllDates,    // every day folder of every year folder
    OneDay,      // only the folder "yyyy/mmdd" of `first`
    DateWindow,  // day folders from `first` to `last` inclusive, and those that are no date
};

struct DateSelection {
    DateMode mode = DateMode::AllDates;
    CalendarDay first;
    CalendarDay last;
};

// What the pickers mean for the walk: disabled pickers search all dates; exactly one checked
// box searches that picker's day; otherwise the window from "Von" to "Bis" (exchanged when
// reversed), whose upper bound is day zero when "Von" is unchecked.
DateSelection ResolveDateSelection(const DatePickers& pickers);

struct SearchCriteria {
    std::string dataDirectory;  // a trailing "/" is added when missing
    std::string componentPattern = "*";
    std::string batchPattern = "*";
    std::string numberPattern = "*";
    DateSelection dates;
    ResultFilter result = ResultFilter::IoAndNio;
};

}  // namespace scopra
