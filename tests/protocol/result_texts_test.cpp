/*
 * Checks the German display texts for result codes, window styles with their sides, options and
 * directions, parameter codes with their units, error-code bits and checksum states. Codes out of
 * range give an empty text, except parameter names, which become "#" and the code. The last test
 * installs a hook that wraps each German text in angle brackets. This shows which pieces go
 * through Translate, and that a format string is translated before its number is filled in. The
 * hook is removed again at the end.
 */
#include "protocol/result_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/translate.h"

namespace scopra {
namespace {

TEST(ResultTexts, CodesAndStyles) {
    // -1 stands for no result and gives an empty text rather than a code.
    EXPECT_EQ(ResultText(-1), "");
    EXPECT_EQ(ResultText(0), "IO");
    EXPECT_EQ(ResultText(3), "NIO");
    EXPECT_EQ(WindowStyleName(2), "Hysterese");
    EXPECT_EQ(WindowStyleName(11), "S-Negativ");
    // Style 8 has no name.
    EXPECT_EQ(WindowStyleName(8), "");
    EXPECT_EQ(WindowStyleCode(0), "");
    EXPECT_EQ(WindowStyleCode(7), "(L)");
    EXPECT_EQ(WindowStyleCode(10), "(+)");

    EXPECT_EQ(WindowSideName(2, 0), "Links");  // sides are named for every style 1 to 7
    EXPECT_EQ(WindowSideName(7, 4), "Egal");
    // Side index 5 lies beyond the named sides.
    EXPECT_EQ(WindowSideName(1, 5), "");
    // For style 10, the value 1 gives Ja rather than a side.
    EXPECT_EQ(WindowSideName(10, 1), "Ja");
    EXPECT_EQ(WindowSideName(0, 1), "");
    EXPECT_EQ(WindowOptionName(11, 2), "Halbkurve");
    EXPECT_EQ(WindowOptionName(3, 3), "");
    EXPECT_EQ(WindowDirectionName(1, 1), "Negativ");
    EXPECT_EQ(WindowDirectionName(10, 0), "Hinlaufend");
    // Direction -1 is out of range.
    EXPECT_EQ(WindowDirectionName(10, -1), "");
}

TEST(ResultTexts, WindowDefinitionText) {
    // Style 1 lists entry, exit and direction, and style 10 uses its own three labels. Style 3
    // shows only the direction, and style 5 only the entry.
    EXPECT_EQ(WindowDefinitionText(1, 0, 1, 0),
              "Eintritt:Links, Austritt:Rechts, Richtung:Positiv");
    EXPECT_EQ(WindowDefinitionText(10, 1, 0, 1),
              "Nur 1. Schaltp.:Ja, Rest löschen:Nein, Halbkurve:Rücklaufend");
    EXPECT_EQ(WindowDefinitionText(3, 0, 0, 1), "Richtung:Negativ");
    EXPECT_EQ(WindowDefinitionText(5, 3, 0, 0), "Eintritt:Unten");
    // These styles give no definition text at all, even though 2, 6 and 7 have side names.
    for (int style : {0, 2, 6, 7, 12})
        EXPECT_EQ(WindowDefinitionText(style, 0, 1, 0), "") << style;
}

TEST(ResultTexts, ParameterNamesAndUnits) {
    struct Case {
        int32_t code;
        const char* name;
        const char* unit;
    };
    for (const Case& c : {
             // Codes 9 to 88 are ten windows with eight codes each, so 17 starts F2. Codes 89 to
             // 128 are twenty switch events as X/Y pairs: 96 is 89 + 7, which makes it the Y of
             // the fourth event.
             Case{0, "Keine Anzeige", ""},
             Case{8, "Letzter Wert (Y)", "N"},
             Case{9, "F1 Eintritt (X)", "mm"},
             Case{17, "F2 Eintritt (X)", "mm"},
             Case{88, "F10 Maximum (Y)", "N"},
             Case{89, "1. Schaltvorgang (X)", "mm"},
             Case{96, "4. Schaltvorgang (Y)", "N"},
             Case{128, "20. Schaltvorgang (Y)", "N"},
             Case{138, "Differenzkraft", "N"},
             Case{143, "Prellzeit hinlaufende Kurve", "t/[ms]"},
             Case{145, "Click Ratio", "%"},
             Case{147, "Differenzweg (elektrisch)", "mm"},
             Case{148, "#148", ""},
             Case{-2, "#-2", ""},
         }) {
        EXPECT_EQ(ParameterName(c.code), c.name) << c.code;
        // X codes take the first unit passed in and Y codes the second. Codes such as 143 and 145
        // have fixed units, and unknown codes have none.
        EXPECT_EQ(ParameterUnit(c.code, "mm", "N"), c.unit) << c.code;
    }
}

TEST(ResultTexts, ErrorCodeHintsInTableOrder) {
    using V = std::vector<std::string>;
    // Without an error code, the single hint is the same whatever the value.
    EXPECT_EQ(ErrorCodeTexts(false, 5), V{"Nicht vorhanden"});
    EXPECT_EQ(ErrorCodeTexts(true, 0), V{"Messung in Ordnung"});
    // -1 has every bit set but gets one text of its own instead of one text per bit.
    EXPECT_EQ(ErrorCodeTexts(true, -1), V{"Ungültige Messung"});
    // Bits 0, 12 (result of window 2), 2 (definition of window 2), 25; 26 has no text.
    EXPECT_EQ(ErrorCodeTexts(true, (1 << 0) | (1 << 12) | (1 << 2) | (1 << 25) | (1 << 26)),
              (V{"Programmname konnte nicht gelesen werden",
                 "Fensterdefinition für Fenster 2 konnte nicht gelesen werden",
                 "Fensterergebnis für Fenster 2 konnte nicht gelesen werden",
                 "Kurvenwerte konnten nicht (vollständig) gelesen werden"}));
    // Window results start at bit 11, so bit 20 is window 10. Window definitions use bits 1 to 10,
    // as bit 2 above shows.
    EXPECT_EQ(ErrorCodeTexts(true, 1 << 20),
              V{"Fensterergebnis für Fenster 10 konnte nicht gelesen werden"});
    EXPECT_EQ(ChecksumStateText(ChecksumState::Equal), "In Ordnung");
    EXPECT_EQ(ChecksumStateText(ChecksumState::Changed), "Datei wurde geändert!");
    EXPECT_EQ(ChecksumStateText(ChecksumState::Missing), "Nicht vorhanden");
}

TEST(ResultTexts, TranslatesPiecesAndFormatsFirst) {
    SetTranslateHook([](std::string_view german) {
        // Only this format string gets a real translation, so the check below shows that the
        // number is filled in after translating.
        if (german == "Fensterdefinition für Fenster %d konnte nicht gelesen werden")
            return std::string("Window %d definition missing");
        return "<" + std::string(german) + ">";
    });
    EXPECT_EQ(ResultText(0), "<IO>");
    EXPECT_EQ(ResultText(-1), "");
    EXPECT_EQ(ParameterName(17), "F2 <Eintritt (X)>");  // only the value name is translated
    EXPECT_EQ(ParameterName(90), "1. <Schaltvorgang (Y)>");
    // The translated format receives the window number 3.
    EXPECT_EQ(ErrorCodeTexts(true, 1 << 3),
              std::vector<std::string>{"Window 3 definition missing"});
    // The pieces are translated, then the joined text once more.
    EXPECT_EQ(WindowDefinitionText(3, 0, 0, 0), "<<Richtung>:<Positiv>>");
    EXPECT_EQ(ParameterUnit(1, "mm", "N"), "mm");  // units are never translated
    // Removes the hook so the other tests see German texts again.
    SetTranslateHook(nullptr);
}

}  // namespace
}  // namespace scopra
