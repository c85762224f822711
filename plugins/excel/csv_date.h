// The protocol time as the CSV export writes it: the date in the user's short date format, a
// blank and the time in the user's long time format, the time left out at exactly midnight.
#pragma once

#include <cstdint>
#include <string>

#include <locale.h>  // NOLINT(modernize-deprecated-headers): locale_t and newlocale are POSIX

namespace scopra::excel {

// The user's date and time formats (from LC_ALL, LC_TIME or LANG), taken without changing the
// locale of the process that loaded the library.
class UserTimeFormat {
  public:
    UserTimeFormat();
    ~UserTimeFormat();
    UserTimeFormat(const UserTimeFormat&) = delete;
    UserTimeFormat& operator=(const UserTimeFormat&) = delete;

    // `seconds` since 1 January 1980 00:00, local wall-clock time.
    std::string DateTimeText(int32_t seconds) const;

  private:
    locale_t locale_ = nullptr;
    bool utf8_ = false;  // the locale's texts are UTF-8
};

}  // namespace scopra::excel
