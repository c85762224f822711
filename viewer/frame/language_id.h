// The system language identifier of a locale name, in the Windows form that the settings'
// default-language table is written in. Qt-free.
#pragma once

#include <string_view>

namespace scopra {

constexpr int kLanguageIdEnglishUs = 0x0409;

// "de_DE.UTF-8" gives 0x0407, "de_CH" 0x0807, "fr_FR" 0x040C, "pt_BR" 0x0416 ... A known
// language with an unknown country gives its main variant; "C", "POSIX", an empty or unknown
// name give 0x0409 (English).
int LanguageIdForLocale(std::string_view localeName);

// The locale name from the environment in POSIX order: LC_ALL, LC_MESSAGES, LANG.
std::string_view LocaleFromEnvironment();

}  // namespace scopra
