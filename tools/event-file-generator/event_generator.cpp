/*
 * Builds a repeatable sample event text. A Mersenne Twister seeded from the options drives a clock
 * that moves forward by random steps. For each record it draws a kind, component, characteristic
 * and message from the fixed tables, formats nine fields, joins them with EventRecord and appends
 * the result. The component is converted to Windows-1252 once, so field four and the transfer path
 * carry the same bytes.
 */
#include "event_generator.h"

#include <random>

#include "event-viewer/event_file.h"
#include "util/codepage.h"

namespace scopra::events {
namespace {

constexpr const char* kKinds[] = {"Fehler", "Warnung", "Hinweis"};
constexpr const char* kComponents[] = {"Welle_42", "Lagerbuchse_7", "Flansch_DN50", "Ritzel_Z18",
                                       "Gehäuse_A3"};
constexpr const char* kCharacteristics[] = {"K2001 Kraft max", "K2002 Weg bei Fmax",
                                            "K2003 Einpresskraft", "K2004 Fensterergebnis 1",
                                            "K2005 Kurvenfläche"};
constexpr const char* kMessages[] = {
    "Transferdatei konnte nicht geschrieben werden",
    "Zielverzeichnis nicht erreichbar",
    "Merkmal im Prüfplan nicht gefunden",
    "Wert außerhalb der Plausibilitätsgrenzen",
    "Katalogeintrag für Prüfer fehlt",
    "Übertragung nach Wiederholung erfolgreich",
    "Prüfplan wurde neu angelegt",
};

template <typename T, size_t N>
const T& Pick(std::mt19937& random, const T (&table)[N]) {
    // Draws an index uniformly from 0 to N-1, with N taken from the array's own size.
    return table[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

// `value` with at least `width` digits.
std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    // Only pads and never cuts: Digits(7, 2) gives "07", while Digits(1234567, 6) stays "1234567".
    return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, '0') +
           text;
}

}  // namespace

std::string GenerateEventText(const EventFileOptions& options) {
    std::mt19937 random(options.seed);
    std::string text;
    // The clock starts at 01.03. 06:00:00, and the year in the date field is fixed.
    int day = 1, month = 3, hour = 6, minute = 0, second = 0;
    for (int i = 0; i < options.count; ++i) {
        // Events come in bursts during a shift: a few seconds to a few hours apart.
        second += std::uniform_int_distribution<int>(5, 5400)(random);
        // Carries seconds into minutes and minutes into hours. For example, a step of 5400 from
        // 06:00:00 gives minute 90, so the clock reads 07:30:00.
        minute += second / 60;
        second %= 60;
        hour += minute / 60;
        minute %= 60;
        // At 22:00 or later the clock jumps to 06 of the next day, keeping its minutes and
        // seconds. Days stop at 28, so every month is valid, and month 12 wraps to 1.
        if (hour >= 22) {
            hour = 6;
            if (++day > 28) {
                day = 1;
                month = month % 12 + 1;
            }
        }
        // The plug-in writes Windows-1252 text.
        const std::string component = Utf8ToCp1252(Pick(random, kComponents));
        const int part = std::uniform_int_distribution<int>(1, 99999)(random);
        // The elements of a braced list are evaluated left to right, so the random draws below
        // always happen in the same order for a given seed. Part numbers run from 1 to 99999,
        // padded to six digits, and devices run from 4701 to 4712.
        const std::string fields[9] = {
            Digits(day, 2) + "." + Digits(month, 2) + ".2026",
            Digits(hour, 2) + ":" + Digits(minute, 2) + ":" + Digits(second, 2),
            Pick(random, kKinds),
            component,
            Digits(part, 6),
            std::to_string(4700 + std::uniform_int_distribution<int>(1, 12)(random)),
            Utf8ToCp1252(Pick(random, kCharacteristics)),
            Utf8ToCp1252(Pick(random, kMessages)),
            "/var/lib/qdas/transfer/" + component + ".dfq",
        };
        // The record is appended unscrambled; the caller scrambles the whole text.
        text += EventRecord(fields);
    }
    return text;
}

}  // namespace scopra::events
