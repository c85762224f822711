#include "plugins/excel/csv_date.h"

#include <langinfo.h>

#include <cstring>
#include <ctime>

#include "util/codepage.h"
#include "util/dates.h"

namespace scopra::excel {
namespace {

// `format` is "%x" or "%X": the user's locale decides the layout (and, with it, how many
// digits of the year), which is the point of taking the system's date format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string Format(const char* format, const std::tm& time, locale_t locale) {
    char buffer[256];
    size_t length = locale != nullptr ? strftime_l(buffer, sizeof buffer, format, &time, locale)
                                      : std::strftime(buffer, sizeof buffer, format, &time);
    return std::string(buffer, length);
}
#pragma GCC diagnostic pop

}  // namespace

UserTimeFormat::UserTimeFormat() {
    // The character set comes with LC_CTYPE, so that the text can be converted.
    locale_ = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", nullptr);
    if (locale_ == nullptr)
        locale_ = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", nullptr);
    utf8_ = locale_ != nullptr && std::strcmp(nl_langinfo_l(CODESET, locale_), "UTF-8") == 0;
}

UserTimeFormat::~UserTimeFormat() {
    if (locale_ != nullptr)
        freelocale(locale_);
}

std::string UserTimeFormat::DateTimeText(int32_t seconds) const {
    DateRecord record = SecondsToDateRecord(seconds);
    std::tm time{};
    time.tm_year = record.year - 1900;
    time.tm_mon = record.month - 1;
    time.tm_mday = record.day;
    time.tm_hour = record.hour;
    time.tm_min = record.minute;
    time.tm_sec = record.second;
    time.tm_wday = record.weekday;
    time.tm_isdst = -1;
    std::string text = Format("%x", time, locale_);
    if (record.hour != 0 || record.minute != 0 || record.second != 0)
        text += ' ' + Format("%X", time, locale_);
    // The file holds the protocol's Windows-1252 texts; the date must not be the one part in
    // another encoding.
    if (utf8_)
        text = Utf8ToCp1252(text);
    return text;
}

}  // namespace scopra::excel
