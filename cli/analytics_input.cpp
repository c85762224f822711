/*
 * Reads many protocol files on all hardware threads and formats the numbers, dates and cells that
 * the analytics commands write as TSV. ReadProtocols loads each file through LoadProtocol inside
 * ParallelMap. In argument order, it either passes the protocol to the caller's take or reports
 * the file, and it advances one shared progress bar for every file either way. The formatting
 * helpers stand apart from it and from each other, except the optional overload of NumberText,
 * which hands a present value to the double one.
 */
#include "analytics_input.h"

#include <charconv>
#include <cstdio>

#include "progress.h"
#include "read_error.h"
#include "util/dates.h"
#include "util/parallel_map.h"

namespace scopra::cli {

namespace {

// What a worker hands back for one file: the loaded protocol, and an error text that is empty only
// when the load succeeded.
struct ReadResult {
    MeasurementProtocol protocol;
    std::string error;
};

}  // namespace

bool ReadProtocols(std::span<const std::string_view> files, ProtocolParts parts,
                   const std::function<void(size_t, MeasurementProtocol&&)>& take) {
    bool allRead = true;
    Progress progress(files.size());
    ParallelOptions options;
    options.threads = HardwareThreads();
    ParallelMap(
        files.size(), options,
        [files, parts] {
            return [files, parts](size_t i) {
                ReadResult result;
                result.protocol = LoadProtocol(std::string(files[i]), &result.error, parts);
                return result;
            };
        },
        [&](size_t i, ReadResult&& result) {
            if (result.error.empty()) {
                take(i, std::move(result.protocol));
            } else {
                // A failed load is reported through the progress bar and leaves allRead false, but
                // the remaining files are still read.
                progress.Message(CannotReadLine(files[i], result.error));
                allRead = false;
            }
            // Failed files advance the bar as well, so it reaches files.size() however many fail.
            progress.Advance();
            return true;
        });
    return allRead;
}

void WarnOfMixedUnits(const CharacteristicCatalog& catalog) {
    for (size_t slot : catalog.OrderedSlots()) {
        if (catalog.OtherUnits(slot).empty())
            continue;
        // An empty unit is written as none; e.g. unit mm with the other units "" and cm gives "mm,
        // none, cm".
        std::string units = catalog.Unit(slot).empty() ? "none" : catalog.Unit(slot);
        for (const std::string& unit : catalog.OtherUnits(slot))
            units += ", " + (unit.empty() ? std::string("none") : unit);
        std::fprintf(
            stderr,
            "scopra-cli: %s comes in several units (%s); the values are taken as they stand\n",
            catalog.Key(slot).c_str(), units.c_str());
    }
}

std::string NumberText(double value) {
    char buffer[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double,
    // so 0.1 becomes "0.1" rather than a long expansion; 64 chars hold any double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string NumberText(std::optional<double> value) {
    return value ? NumberText(*value) : std::string();
}

std::string TsvCell(std::string_view text) {
    std::string cell(text);
    for (char& c : cell) {
        // Tab, CR and LF each become one space, so the cell keeps its length: "a\tb" gives "a b".
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return cell;
}

std::string IsoDateTime(int32_t time) {
    const DateRecord r = SecondsToDateRecord(time);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", r.year, r.month, r.day,
                  r.hour, r.minute, r.second);
    return text;
}

}  // namespace scopra::cli
