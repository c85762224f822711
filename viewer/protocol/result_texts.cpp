/*
 * Turns the numeric codes of a protocol into display texts: verdicts, window styles and their
 * options, names and units of numeric results, error-code bits and checksum states. The German
 * texts in the constant tables serve as keys for Translate. Each public function picks an entry by
 * code or style and translates it, and a value outside its table gives an empty text. Window
 * styles 1 to 7 and switch styles 10 and 11 choose different option tables, and all other styles
 * give no options.
 */
#include "result_texts.h"

#include <array>

#include "util/numbers.h"
#include "util/translate.h"

namespace scopra {
namespace {

// The text of `value` in a table indexed from 0; empty outside it.
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, int32_t value) {
    // Negative and too large values both fall outside: a side of 5 or -1 gives an empty view.
    if (value < 0 || static_cast<size_t>(value) >= N)
        return {};
    return table[static_cast<size_t>(value)];
}

// An empty table entry stays empty without a lookup.
std::string TranslateNonEmpty(std::string_view german) {
    return german.empty() ? std::string() : Translate(german);
}

enum class StyleKind { None, Window, Switch };

// Style 0, 8, 9 and any other value give None, which makes every option function return empty.
StyleKind KindOf(int32_t style) {
    if (style >= 1 && style <= 7)
        return StyleKind::Window;
    if (style == 10 || style == 11)
        return StyleKind::Switch;
    return StyleKind::None;
}

struct StyleTexts {
    int32_t style;
    std::string_view name;
    std::string_view code;
};

// There are no entries for 8 and 9, so their names and codes are empty. Style 0 has a name but an
// empty code.
constexpr std::array<StyleTexts, 10> kStyles{{
    {0, "Aus", ""},
    {1, "Durchlauf", "(D)"},
    {2, "Hysterese", "(H)"},
    {3, "Gradient", "(G)"},
    {4, "Online", "(O)"},
    {5, "Block", "(B)"},
    {6, "Nicht", "(N)"},
    {7, "Letzt", "(L)"},
    {10, "S-Positiv", "(+)"},
    {11, "S-Negativ", "(-)"},
}};

const StyleTexts* FindStyle(int32_t style) {
    for (const StyleTexts& texts : kStyles) {
        if (texts.style == style)
            return &texts;
    }
    return nullptr;
}

// These tables are indexed by `which`: 0 entry, 1 exit, 2 direction. The value tables below are
// indexed by the stored side or direction number.
constexpr std::array<std::string_view, 3> kWindowOptions{"Eintritt", "Austritt", "Richtung"};
constexpr std::array<std::string_view, 3> kSwitchOptions{"Nur 1. Schaltp.", "Rest löschen",
                                                         "Halbkurve"};
constexpr std::array<std::string_view, 5> kSides{"Links", "Rechts", "Oben", "Unten", "Egal"};
constexpr std::array<std::string_view, 2> kNoYes{"Nein", "Ja"};
constexpr std::array<std::string_view, 2> kDirections{"Positiv", "Negativ"};
constexpr std::array<std::string_view, 2> kHalfCurves{"Hinlaufend", "Rücklaufend"};

enum class Unit { None, X, Y, Milliseconds, Percent };

struct Parameter {
    std::string_view name;
    Unit unit;
};

// Codes 0 to 8 index this table directly.
constexpr std::array<Parameter, 9> kCurveParameters{{
    {"Keine Anzeige", Unit::None},
    {"Y-Minimum (X)", Unit::X},
    {"Y-Minimum (Y)", Unit::Y},
    {"Y-Maximum (X)", Unit::X},
    {"Y-Maximum (Y)", Unit::Y},
    {"X-Maximum (X)", Unit::X},
    {"X-Maximum (Y)", Unit::Y},
    {"Letzter Wert (X)", Unit::X},
    {"Letzter Wert (Y)", Unit::Y},
}};

// The code ranges are contiguous: 9 to 88 are 10 windows of 8 values each, 89 to 128 are 20
// switching operations with X and Y each, and 129 on are the switch-test parameters.
constexpr int32_t kFirstWindowCode = 9;
constexpr int32_t kLastWindowCode = 88;
constexpr int32_t kFirstSwitchingCode = 89;
constexpr int32_t kLastSwitchingCode = 128;
constexpr int32_t kFirstSwitchTestCode = 129;

constexpr std::array<std::string_view, 8> kWindowValues{
    "Eintritt (X)", "Eintritt (Y)", "Austritt (X)", "Austritt (Y)",
    "Minimum (X)",  "Minimum (Y)",  "Maximum (X)",  "Maximum (Y)",
};

constexpr std::array<Parameter, 19> kSwitchTestParameters{{
    {"Vorlaufweg", Unit::X},
    {"Nachlaufweg", Unit::X},
    {"Leerlaufweg", Unit::X},
    {"Rücklaufweg", Unit::X},
    {"Gesamtweg", Unit::X},
    {"Differenzweg", Unit::X},
    {"Schaltbetätigungskraft", Unit::Y},
    {"Endbetätigungskraft", Unit::Y},
    {"Rückschaltkraft", Unit::Y},
    {"Differenzkraft", Unit::Y},
    {"1. Schaltvorg. hinlaufende Kurve (X)", Unit::X},
    {"1. Schaltvorg. hinlaufende Kurve (Y)", Unit::Y},
    {"1. Schaltvorg. rücklaufende Kurve (X)", Unit::X},
    {"1. Schaltvorg. rücklaufende Kurve (Y)", Unit::Y},
    {"Prellzeit hinlaufende Kurve", Unit::Milliseconds},
    {"Prellzeit rücklaufende Kurve", Unit::Milliseconds},
    {"Click Ratio", Unit::Percent},
    {"Kraft-Weg-Ratio", Unit::Percent},
    {"Differenzweg (elektrisch)", Unit::X},
}};

// Code 147 is index 18, the last entry of the switch-test table.
constexpr int32_t kLastCode = kFirstSwitchTestCode + kSwitchTestParameters.size() - 1;
static_assert(kLastCode == 147);

// In 9 to 128 the odd codes are X values: code 9 is window 1 entry X, and code 10 is its entry Y.
Unit UnitOf(int32_t code) {
    if (code >= 0 && code < static_cast<int32_t>(kCurveParameters.size()))
        return kCurveParameters[static_cast<size_t>(code)].unit;
    if (code >= kFirstWindowCode && code <= kLastSwitchingCode)
        return code % 2 == 1 ? Unit::X : Unit::Y;
    if (code >= kFirstSwitchTestCode && code <= kLastCode)
        return kSwitchTestParameters[static_cast<size_t>(code - kFirstSwitchTestCode)].unit;
    return Unit::None;
}

}  // namespace

// -1 gives empty text, 0 gives IO, and every other value, including other negative ones, gives
// NIO.
std::string ResultText(int32_t value) {
    if (value == -1)
        return {};
    return Translate(value == 0 ? "IO" : "NIO");
}

std::string WindowStyleName(int32_t style) {
    const StyleTexts* texts = FindStyle(style);
    return texts ? TranslateNonEmpty(texts->name) : std::string();
}

std::string WindowStyleCode(int32_t style) {
    const StyleTexts* texts = FindStyle(style);
    return texts ? TranslateNonEmpty(texts->code) : std::string();
}

std::string WindowOptionName(int32_t style, int which) {
    switch (KindOf(style)) {
        case StyleKind::Window:
            return TranslateNonEmpty(Pick(kWindowOptions, which));
        case StyleKind::Switch:
            return TranslateNonEmpty(Pick(kSwitchOptions, which));
        default:
            return {};
    }
}

std::string WindowSideName(int32_t style, int32_t value) {
    switch (KindOf(style)) {
        case StyleKind::Window:
            return TranslateNonEmpty(Pick(kSides, value));
        case StyleKind::Switch:
            return TranslateNonEmpty(Pick(kNoYes, value));
        default:
            return {};
    }
}

std::string WindowDirectionName(int32_t style, int32_t value) {
    switch (KindOf(style)) {
        case StyleKind::Window:
            return TranslateNonEmpty(Pick(kDirections, value));
        case StyleKind::Switch:
            return TranslateNonEmpty(Pick(kHalfCurves, value));
        default:
            return {};
    }
}

// Example: style 1 with entry 0, exit 1 and direction 0 joins "Eintritt:Links", "Austritt:Rechts"
// and "Richtung:Positiv" with ", ". Style 3 shows only the direction, style 5 only the entry, and
// every other style gives empty text.
std::string WindowDefinitionText(int32_t style, int32_t entry, int32_t exit, int32_t direction) {
    auto entryText = [&] {
        return WindowOptionName(style, 0) + ":" + WindowSideName(style, entry);
    };
    auto exitText = [&] { return WindowOptionName(style, 1) + ":" + WindowSideName(style, exit); };
    auto directionText = [&] {
        return WindowOptionName(style, 2) + ":" + WindowDirectionName(style, direction);
    };
    std::string text;
    switch (style) {
        case 1:
        case 4:
        case 10:
        case 11:
            text = entryText() + ", " + exitText() + ", " + directionText();
            break;
        case 3:
            text = directionText();
            break;
        case 5:
            text = entryText();
            break;
        default:
            return {};
    }
    return Translate(text);
}

std::string ParameterName(int32_t code) {
    if (code >= 0 && code < static_cast<int32_t>(kCurveParameters.size()))
        return Translate(kCurveParameters[static_cast<size_t>(code)].name);
    if (code >= kFirstWindowCode && code <= kLastWindowCode) {
        // Example: for code 20, (20 - 9) / 8 + 1 = 2 and (20 - 9) % 8 = 3, which gives "F2
        // Austritt (Y)".
        int32_t window = (code - kFirstWindowCode) / 8 + 1;
        auto value = static_cast<size_t>((code - kFirstWindowCode) % 8);
        return "F" + IntText(window) + " " + Translate(kWindowValues[value]);
    }
    if (code >= kFirstSwitchingCode && code <= kLastSwitchingCode) {
        // Example: code 89 gives 90 / 2 - 44 = 1, the first operation's X. Code 128 gives 129 / 2
        // - 44 = 20, the twentieth operation's Y.
        int32_t operation = (code + 1) / 2 - 44;
        return IntText(operation) + ". " +
               Translate(code % 2 == 1 ? "Schaltvorgang (X)" : "Schaltvorgang (Y)");
    }
    if (code >= kFirstSwitchTestCode && code <= kLastCode)
        return Translate(
            kSwitchTestParameters[static_cast<size_t>(code - kFirstSwitchTestCode)].name);
    // No name is defined for these codes; the number at least tells them apart.
    return "#" + IntText(code);
}

std::string ParameterUnit(int32_t code, std::string_view unitX, std::string_view unitY) {
    switch (UnitOf(code)) {
        case Unit::X:
            return std::string(unitX);
        case Unit::Y:
            return std::string(unitY);
        case Unit::Milliseconds:
            return "t/[ms]";
        case Unit::Percent:
            return "%";
        default:
            return {};
    }
}

// Bit 0 is the program name, bits 1 to 10 the definitions of windows 1 to 10, bits 11 to 20 their
// results, and bits 21 to 25 the later parts. Code 2050 sets bits 1 and 11 and gives window 1's
// definition and result, in that order. A code with only higher bits set gives an empty list.
std::vector<std::string> ErrorCodeTexts(bool present, int32_t code) {
    if (!present)
        return {Translate("Nicht vorhanden")};
    if (code == 0)
        return {Translate("Messung in Ordnung")};
    if (code == -1)
        return {Translate("Ungültige Messung")};
    // The unsigned copy keeps the bit tests well defined for negative codes other than -1.
    const auto bits = static_cast<uint32_t>(code);
    std::vector<std::string> texts;
    auto addFormatted = [&](std::string_view german, int window) {
        // The format is translated first and filled in afterwards.
        std::string text = Translate(german);
        // Only the first "%d" is filled in. A translation without one is kept without the number.
        size_t mark = text.find("%d");
        if (mark != std::string::npos)
            text.replace(mark, 2, IntText(window));
        texts.push_back(std::move(text));
    };
    if (IsBitSet(bits, 0))
        texts.push_back(Translate("Programmname konnte nicht gelesen werden"));
    for (int window = 1; window <= 10; ++window) {
        if (IsBitSet(bits, window))
            addFormatted("Fensterdefinition für Fenster %d konnte nicht gelesen werden", window);
        if (IsBitSet(bits, window + 10))
            addFormatted("Fensterergebnis für Fenster %d konnte nicht gelesen werden", window);
    }
    constexpr std::array<std::string_view, 5> kLaterBits{
        "Zoomeinstellung konnte nicht gelesen werden",
        "Einheiten konnten nicht gelesen werden",
        "Kurvenergebnisse konnten nicht gelesen werden",
        "Kurvenparameter konnten nicht gelesen werden",
        "Kurvenwerte konnten nicht (vollständig) gelesen werden",
    };
    for (size_t i = 0; i < kLaterBits.size(); ++i) {
        if (IsBitSet(bits, 21 + static_cast<int>(i)))
            texts.push_back(Translate(kLaterBits[i]));
    }
    return texts;
}

// Missing and any other state show the text for not present.
std::string ChecksumStateText(ChecksumState state) {
    switch (state) {
        case ChecksumState::Equal:
            return Translate("In Ordnung");
        case ChecksumState::Changed:
            return Translate("Datei wurde geändert!");
        default:
            return Translate("Nicht vorhanden");
    }
}

}  // namespace scopra
