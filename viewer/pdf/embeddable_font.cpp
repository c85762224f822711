/*
 * Finds an installed font family that can be embedded in a PDF and has a glyph for every character
 * of a text. CanEmbed checks that a raw font has the glyf, loca and head outline tables and that
 * SubsetMayBeEmbedded accepts its OS/2 table. EmbeddableFamilyFor keeps the text's visible
 * characters and maps their scripts to Qt writing systems through WritingSystemsOf. It then walks
 * the families of those systems and returns the first that passes CanEmbed and supports every kept
 * character. Two process-wide caches behind one mutex hold each family's embeddability and each
 * text's answer, empty answers included.
 */
#include "pdf/embeddable_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <algorithm>
#include <mutex>
#include <vector>

#include "pdf/truetype_subset.h"

namespace scopra::pdf {

// The OS/2 table goes to SubsetMayBeEmbedded as raw bytes; it is an empty string when the font has
// no such table.
bool CanEmbed(const QRawFont& font) {
    return font.isValid() && !font.fontTable("glyf").isEmpty() &&
           !font.fontTable("loca").isEmpty() && !font.fontTable("head").isEmpty() &&
           SubsetMayBeEmbedded(font.fontTable("OS/2").toStdString());
}

namespace {

// The writing systems whose fonts may hold a character of `script`; none: any font may.
QList<QFontDatabase::WritingSystem> WritingSystemsOf(QChar::Script script) {
    using W = QFontDatabase;
    // Han maps to four systems because Chinese, Japanese and Korean fonts all carry the
    // ideographs. Scripts not listed, such as Common (digits, punctuation) and Inherited, fall to
    // the default, so a text with a single comma is looked up in every family.
    switch (script) {
        case QChar::Script_Latin:
            return {W::Latin};
        case QChar::Script_Greek:
            return {W::Greek};
        case QChar::Script_Cyrillic:
            return {W::Cyrillic};
        case QChar::Script_Armenian:
            return {W::Armenian};
        case QChar::Script_Hebrew:
            return {W::Hebrew};
        case QChar::Script_Arabic:
            return {W::Arabic};
        case QChar::Script_Syriac:
            return {W::Syriac};
        case QChar::Script_Thaana:
            return {W::Thaana};
        case QChar::Script_Devanagari:
            return {W::Devanagari};
        case QChar::Script_Bengali:
            return {W::Bengali};
        case QChar::Script_Gurmukhi:
            return {W::Gurmukhi};
        case QChar::Script_Gujarati:
            return {W::Gujarati};
        case QChar::Script_Oriya:
            return {W::Oriya};
        case QChar::Script_Tamil:
            return {W::Tamil};
        case QChar::Script_Telugu:
            return {W::Telugu};
        case QChar::Script_Kannada:
            return {W::Kannada};
        case QChar::Script_Malayalam:
            return {W::Malayalam};
        case QChar::Script_Sinhala:
            return {W::Sinhala};
        case QChar::Script_Thai:
            return {W::Thai};
        case QChar::Script_Lao:
            return {W::Lao};
        case QChar::Script_Tibetan:
            return {W::Tibetan};
        case QChar::Script_Myanmar:
            return {W::Myanmar};
        case QChar::Script_Georgian:
            return {W::Georgian};
        case QChar::Script_Khmer:
            return {W::Khmer};
        case QChar::Script_Han:
            return {W::SimplifiedChinese, W::TraditionalChinese, W::Japanese, W::Korean};
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return {W::Japanese};
        case QChar::Script_Hangul:
            return {W::Korean};
        default:
            return {};
    }
}

}  // namespace

QString EmbeddableFamilyFor(QStringView text) {
    std::vector<char32_t> characters;
    QList<QFontDatabase::WritingSystem> systems;
    bool anyFont = false;
    // toUcs4 joins surrogate pairs, so a character outside the basic plane is tested as one code
    // point.
    for (const char32_t c : text.toUcs4()) {
        // Blanks, control characters and format characters such as the zero-width joiner need no
        // glyph, so they are neither tested nor used to pick writing systems.
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control ||
            QChar::category(c) == QChar::Other_Format) {
            continue;
        }
        characters.push_back(c);
        const QList<QFontDatabase::WritingSystem> own = WritingSystemsOf(QChar::script(c));
        // One character without a known writing system is enough to widen the whole search to all
        // families.
        anyFont = anyFont || own.isEmpty();
        for (const QFontDatabase::WritingSystem system : own) {
            // Systems keep the order in which they were first met, so families of the text's first
            // script are tried first.
            if (!systems.contains(system)) {
                systems.append(system);
            }
        }
    }
    // A text of blanks only returns empty at once and leaves both caches untouched.
    if (characters.empty()) {
        return {};
    }
    if (anyFont) {
        systems = {QFontDatabase::Any};
    }
    // What was learnt: whether a family can be embedded, and the family found for a text.
    static std::mutex mutex;
    // Keyed by family name and never cleared; `chosen` is keyed by the whole text and is emptied
    // once it passes 1024 entries.
    static QHash<QString, bool> embeddable;
    static QHash<QString, QString> chosen;
    // The lock is held through the whole search, font loading included, so concurrent callers run
    // one after another.
    const std::lock_guard lock(mutex);
    const QString key = text.toString();
    const auto known = chosen.constFind(key);
    if (known != chosen.constEnd()) {
        return known.value();
    }
    if (chosen.size() > 1024) {
        chosen.clear();
    }
    for (const QFontDatabase::WritingSystem system : systems) {
        for (const QString& family : QFontDatabase::families(system)) {
            auto found = embeddable.constFind(family);
            // A family already found unembeddable is skipped without loading it again.
            if (found != embeddable.constEnd() && !found.value()) {
                continue;
            }
            // Fonts are loaded for a moment only: kept, every installed font would stay
            // mapped.
            const QRawFont font = QRawFont::fromFont(QFont(family));
            if (found == embeddable.constEnd()) {
                // Qt may give another family's font for one it cannot load; a family
                // installed by several foundries is named with the foundry.
                const QString loaded = font.familyName();
                // For example, "Arial [Monotype]" that loads as "Arial" is accepted, while a
                // request that loads some other family is recorded as not embeddable.
                found = embeddable.insert(
                    family,
                    (family == loaded || family.startsWith(loaded + QStringLiteral(" ["))) &&
                        CanEmbed(font));
            }
            // A family that is embeddable but lacks a character is passed over for this text only;
            // its cached flag stays true.
            if (found.value() &&
                std::all_of(characters.begin(), characters.end(),
                            [&font](char32_t c) { return font.supportsCharacter(c); })) {
                chosen.insert(key, family);
                return family;
            }
        }
    }
    // A failed search is cached as an empty string, so the same text returns empty at once next
    // time.
    chosen.insert(key, QString());
    return {};
}

}  // namespace scopra::pdf
