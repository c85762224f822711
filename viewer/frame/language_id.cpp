/*
 * Maps a locale name to a Windows language identifier. It strips the codeset and modifier, looks
 * up the full language_COUNTRY, then the language alone, and otherwise ends at English US. The
 * locale name itself is read from the environment.
 */
#include "frame/language_id.h"

#include <cstdlib>
#include <string>

namespace scopra {
namespace {

struct LocaleId {
    std::string_view locale;  // language or language_COUNTRY
    int id;
};

// Windows language identifiers of the locales the default-language table distinguishes,
// plus the main variant of each language (its language code alone).
constexpr LocaleId kLocales[] = {
    {"de", 0x0407},    {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007},
    {"de_LI", 0x1407}, {"de_BE", 0x0407}, {"de_IT", 0x0407}, {"fr", 0x040C},    {"fr_FR", 0x040C},
    {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"es", 0x0C0A},
    {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_GT", 0x100A}, {"es_CR", 0x140A}, {"es_PA", 0x180A},
    {"es_DO", 0x1C0A}, {"es_VE", 0x200A}, {"es_CO", 0x240A}, {"es_PE", 0x280A}, {"es_AR", 0x2C0A},
    {"es_EC", 0x300A}, {"es_CL", 0x340A}, {"es_UY", 0x380A}, {"es_PY", 0x3C0A}, {"es_BO", 0x400A},
    {"es_SV", 0x440A}, {"es_HN", 0x480A}, {"es_NI", 0x4C0A}, {"es_PR", 0x500A}, {"it", 0x0410},
    {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"pt", 0x0816},    {"pt_BR", 0x0416}, {"pt_PT", 0x0816},
    {"cs", 0x0405},    {"cs_CZ", 0x0405}, {"en", 0x0409},    {"en_US", 0x0409}, {"en_GB", 0x0809},
    {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"nl", 0x0413},    {"nl_NL", 0x0413}, {"nl_BE", 0x0813},
    {"pl", 0x0415},    {"pl_PL", 0x0415}, {"sk", 0x041B},    {"sk_SK", 0x041B}, {"hu", 0x040E},
    {"hu_HU", 0x040E},
};

// A linear scan over the small table; -1 means no match, since every identifier in it is positive.
int Find(std::string_view locale) {
    for (const LocaleId& entry : kLocales) {
        if (entry.locale == locale) {
            return entry.id;
        }
    }
    return -1;
}

}  // namespace

int LanguageIdForLocale(std::string_view name) {
    // language[_COUNTRY][.codeset][@modifier]
    std::size_t end = name.find_first_of(".@");
    std::string_view locale = name.substr(0, end);
    if (int id = Find(locale); id >= 0) {
        return id;
    }
    // Example: "es_XX" misses the table, and its language "es" gives 0x0C0A; "C" and an empty name
    // miss both lookups and give English.
    std::string_view language = locale.substr(0, locale.find('_'));
    if (int id = Find(language); id >= 0) {
        return id;
    }
    return kLanguageIdEnglishUs;
}

std::string_view LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable is passed over, as POSIX treats it as unset. The returned view refers
        // to the environment's own string.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace scopra
