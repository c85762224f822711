/*
 * Checks the tab-separated dictionary, in which each row holds a German text and then its
 * translations in a fixed column order. Lookup returns the cell for a language, or falls back to
 * the German key. Tests that install the process-wide AppDictionary as the translate hook also
 * remove the hook and clear the dictionary at the end, so the other tests still see untranslated
 * German text.
 */
#include "protocol/dictionary.h"

#include <gtest/gtest.h>

#include "util/translate.h"

namespace scopra {
namespace {

// The sample covers leading bytes, a comment line, an empty line, escaped \n and \t, a CRLF line
// end, a repeated key and a row with only English.
constexpr std::string_view kSample =
    "\xEF\xBB\xBF# comment line\n"
    "Beenden\tExit\tQuitter\tSalir\tEsci\tSair\tKonec\n"
    "\n"
    "Zeile\\nzwei\tLine\\ntwo\tLigne\\ndeux\t\t\t\tŘádek\\tdva\r\n"
    "Beenden\tLeave\tPartir\tx\tx\tx\tx\n"
    "Nur Englisch\tEnglish only\n";

TEST(Dictionary, LooksUpEveryLanguageAndFallsBackToGerman) {
    Dictionary dictionary;
    dictionary.LoadText(kSample);
    // Three rows: the repeated Beenden row adds no entry, and the comment and empty lines are not
    // rows.
    EXPECT_EQ(dictionary.size(), 3u);
    EXPECT_EQ(dictionary.Lookup("Beenden", kGerman), "Beenden");
    EXPECT_EQ(dictionary.Lookup("Beenden", kEnglish), "Exit");  // the first row wins
    EXPECT_EQ(dictionary.Lookup("Beenden", kCzech), "Konec");
    EXPECT_EQ(dictionary.Lookup("Zeile\nzwei", kFrench), "Ligne\ndeux");
    // Lookup turns the escaped \t into a real tab, and the CRLF ending does not stay in the last
    // cell.
    EXPECT_EQ(dictionary.Lookup("Zeile\nzwei", kCzech), "Řádek\tdva");
    // An empty or missing cell, an unknown text, an empty text, a language out of range.
    EXPECT_EQ(dictionary.Lookup("Zeile\nzwei", kSpanish), "Zeile\nzwei");
    EXPECT_EQ(dictionary.Lookup("Nur Englisch", kItalian), "Nur Englisch");
    EXPECT_EQ(dictionary.Lookup("Unbekannt", kEnglish), "Unbekannt");
    EXPECT_EQ(dictionary.Lookup("", kEnglish), "");
    // The languages run from column 0 to 6, so 7 and -1 fall back to the key.
    EXPECT_EQ(dictionary.Lookup("Beenden", 7), "Beenden");
    EXPECT_EQ(dictionary.Lookup("Beenden", -1), "Beenden");
}

TEST(Dictionary, MissingFileGivesAnEmptyDictionary) {
    Dictionary dictionary;
    dictionary.LoadText(kSample);
    // A failed load still drops what LoadText put in, so Lookup falls back to the key.
    EXPECT_FALSE(dictionary.LoadFile("/nonexistent/Scopra.mld"));
    EXPECT_EQ(dictionary.size(), 0u);
    EXPECT_EQ(dictionary.Lookup("Beenden", kEnglish), "Beenden");
}

TEST(Dictionary, PathReplacesTheProgramsExtension) {
    // The last extension is replaced, and a path without one gets .mld appended.
    EXPECT_EQ(DictionaryPathFor("/opt/x/Scopra"), "/opt/x/Scopra.mld");
    EXPECT_EQ(DictionaryPathFor("/opt/x/Viewer.bin"), "/opt/x/Viewer.mld");
}

TEST(Dictionary, InstalledDictionaryServesTranslate) {
    AppDictionary().LoadText(kSample);
    InstallDictionary();
    SetDictionaryLanguage(kSpanish);
    EXPECT_EQ(Translate("Beenden"), "Salir");
    SetDictionaryLanguage(kGerman);
    EXPECT_EQ(Translate("Beenden"), "Beenden");
    // An empty hook and a cleared shared dictionary keep the later tests independent of this one.
    SetTranslateHook({});
    AppDictionary().Clear();
}

// One German text with two meanings: the row of the context wins; without one, and in German,
// the plain text's row.
TEST(Dictionary, ContextRowsTellTwoMeaningsOfOneGermanTextApart) {
    // The key of the second row is the context and the German text, joined by a bar.
    AppDictionary().LoadText(
        "Auswahl\tBrowse\tParcourir\tExaminar\tSfoglia\tProcurar\tProcházet\n"
        "Protokollwahl|Auswahl\tSelection\tSélection\tSelección\tSelezione\tSeleção\tVýběr\n");
    InstallDictionary();
    SetDictionaryLanguage(kEnglish);
    EXPECT_EQ(Translate("Auswahl"), "Browse");
    EXPECT_EQ(TranslateIn("Protokollwahl", "Auswahl"), "Selection");
    EXPECT_EQ(TranslateIn("Anderswo", "Auswahl"), "Browse");
    // An unknown text comes back unchanged, even in a known context.
    EXPECT_EQ(TranslateIn("Protokollwahl", "Unbekannt"), "Unbekannt");
    SetDictionaryLanguage(kGerman);
    EXPECT_EQ(TranslateIn("Protokollwahl", "Auswahl"), "Auswahl");
    SetTranslateHook({});
    // With no hook installed, TranslateIn returns the German text.
    EXPECT_EQ(TranslateIn("Protokollwahl", "Auswahl"), "Auswahl");
    AppDictionary().Clear();
}

}  // namespace
}  // namespace scopra
