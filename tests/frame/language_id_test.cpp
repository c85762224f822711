/*
 * Checks the mapping from locale names to Windows language identifiers, and from identifiers to
 * the program's language index. The country picks the variant, so de_CH gives 0x0807, while
 * encoding and @ suffixes are ignored. Unknown languages, C, POSIX and the empty name give 0x0409,
 * which is English.
 */
#include "frame/language_id.h"

#include <gtest/gtest.h>

#include "frame/settings.h"

namespace scopra {
namespace {

TEST(LanguageId, LocaleNamesMapToTheDefaultLanguage) {
    struct Case {
        const char* locale;
        int id;
        int language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", 0x0407, kGerman},     {"de_CH", 0x0807, kGerman},
        {"de_AT.utf8@euro", 0x0C07, kGerman}, {"de", 0x0407, kGerman},
        {"fr_CA.UTF-8", 0x0C0C, kFrench},     {"fr", 0x040C, kFrench},
        {"es_ES.UTF-8", 0x0C0A, kSpanish},    {"es_PR", 0x500A, kSpanish},
        {"es_AR", 0x2C0A, kSpanish},          {"it_CH", 0x0810, kItalian},
        {"pt_BR.UTF-8", 0x0416, kPortuguese}, {"pt_PT", 0x0816, kPortuguese},
        {"cs_CZ.UTF-8", 0x0405, kCzech},      {"en_GB.UTF-8", 0x0809, kEnglish},
        {"sv_SE.UTF-8", 0x0409, kEnglish},    {"C", 0x0409, kEnglish},
        {"POSIX", 0x0409, kEnglish},          {"", 0x0409, kEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LanguageIdForLocale(c.locale), c.id);
        EXPECT_EQ(LanguageIndexFor(LanguageIdForLocale(c.locale)), c.language);
    }
}

TEST(LanguageId, TheWindowsIdentifierTable) {
    // German identifiers step by 1024 from 1031 (0x0407) to 5127; the next step, 6151, is English
    // below.
    for (int id : {1031, 2055, 3079, 4103, 5127})
        EXPECT_EQ(LanguageIndexFor(id), kGerman) << id;
    for (int id : {1036, 2060, 3084, 4108, 5132})
        EXPECT_EQ(LanguageIndexFor(id), kFrench) << id;
    // 1034 plus 1024 times 0 to 19 gives twenty Spanish variants up to 20490; 21514, one step
    // further, falls back to English.
    for (int id = 1034; id <= 20490; id += 1024)
        EXPECT_EQ(LanguageIndexFor(id), kSpanish) << id;
    for (int id : {1040, 2064})
        EXPECT_EQ(LanguageIndexFor(id), kItalian) << id;
    for (int id : {1046, 2070})
        EXPECT_EQ(LanguageIndexFor(id), kPortuguese) << id;
    EXPECT_EQ(LanguageIndexFor(1029), kCzech);
    // Everything else is English, also Spanish variants beyond the table and German of
    // an unknown country.
    for (int id : {1033, 2057, 1049, 21514, 6151, 0, -1})
        EXPECT_EQ(LanguageIndexFor(id), kEnglish) << id;
}

}  // namespace
}  // namespace scopra
