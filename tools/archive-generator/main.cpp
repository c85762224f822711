// scopra-archive-gen: writes a sample data directory of measurement protocols.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "archive_generator.h"
#include "util/dates.h"

namespace {

constexpr char kUsage[] =
    "Usage: scopra-archive-gen --out DIR [options]\n"
    "Writes a sample archive of measurement protocols: DIR/yyyy/mmdd/Component/Batch~Number.txt\n"
    "\n"
    "  --out DIR          data directory to write into (created when missing; files of the\n"
    "                     same names are replaced, nothing else is removed)\n"
    "  --count N          number of protocols, up to 1000000 (default 300)\n"
    "  --seed S           random seed; the same options and seed give the same files (default 1)\n"
    "  --years N          number of years the archive spans (default 3)\n"
    "  --last-day DATE    last day of the archive, YYYY-MM-DD or \"today\" (default 2025-06-27)\n"
    "  --tiny             curves of 20 to 60 points (small files for large archives)\n"
    "  --manifest FILE    also write a tab-separated list: path, expected checksum state\n"
    "                     (ok, changed, none), result, points, notes\n"
    "  --quiet            no summary line\n"
    "  --help             this text\n";

// Only accepts text that from_chars consumes completely: "12x", an empty string, a leading space
// or plus all give nullopt. For unsigned T a minus sign is rejected as well.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "today" keeps the current date and clears the time of day. Every other text must have the fixed
// YYYY-MM-DD layout.
std::optional<scopra::DateRecord> ParseDay(std::string_view text) {
    if (text == "today") {
        scopra::DateRecord today = scopra::NowRecord();
        today.hour = today.minute = today.second = 0;
        return today;
    }
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = ParseNumber<int>(text.substr(0, 4));
    const auto month = ParseNumber<int>(text.substr(5, 2));
    const auto day = ParseNumber<int>(text.substr(8, 2));
    // Each field is range-checked before normalisation. A day such as 31 is accepted here and only
    // rejected below if NormalizeDateRecord changes it for that month.
    if (!year || !month || !day || *year < 1981 || *year > 2079 || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31) {
        return std::nullopt;
    }
    scopra::DateRecord record;
    record.year = static_cast<int16_t>(*year);
    record.month = static_cast<int16_t>(*month);
    record.day = static_cast<int16_t>(*day);
    const scopra::DateRecord normal = scopra::NormalizeDateRecord(record);
    if (normal.day != record.day)
        return std::nullopt;  // 31 April and the like
    return normal;
}

// Exit status 2 marks bad command-line use. A failed write returns 1 instead.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "scopra-archive-gen: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    scopra::archive::ArchiveOptions options;
    std::string out, manifest;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Consumes the next argument by advancing i, so the value is not parsed again as an
        // option. Returns nullopt when the option is the last argument.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        // Help wins as soon as it is reached. Options after it are never checked.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--tiny") {
            options.odd.tinyCurves = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--out" || arg == "--manifest" || arg == "--count" || arg == "--seed" ||
                   arg == "--years" || arg == "--last-day") {
            const auto v = value();
            if (!v)
                return UsageError("missing value after " + std::string(arg));
            if (arg == "--out") {
                out = *v;
            } else if (arg == "--manifest") {
                manifest = *v;
            } else if (arg == "--count") {
                const auto n = ParseNumber<int>(*v);
                // A count of 0 is accepted and writes an archive with no protocols.
                if (!n || *n < 0 || *n > scopra::archive::kMaxArchiveCount)
                    return UsageError("--count needs a number from 0 to 1000000");
                options.count = *n;
            } else if (arg == "--seed") {
                // Parsed as uint64_t, so any non-negative integer up to its maximum is taken, and
                // a minus sign fails.
                const auto n = ParseNumber<uint64_t>(*v);
                if (!n)
                    return UsageError("--seed needs a non-negative integer");
                options.seed = *n;
            } else if (arg == "--years") {
                const auto n = ParseNumber<int>(*v);
                if (!n || *n < 1 || *n > 50)
                    return UsageError("--years needs a number from 1 to 50");
                options.years = *n;
            } else {
                const auto day = ParseDay(*v);
                if (!day)
                    return UsageError("--last-day needs YYYY-MM-DD (1981 to 2079) or today");
                options.lastDay = *day;
            }
        } else {
            return UsageError("unknown option " + std::string(arg) + " (see --help)");
        }
    }
    // Checked after the loop, so --out may appear anywhere on the command line.
    if (out.empty())
        return UsageError("--out DIR is required (see --help)");

    std::string error;
    // The manifest path stays empty when --manifest is not given and is passed on as it is.
    if (!scopra::archive::WriteArchive(options, out, manifest, &error)) {
        std::fprintf(stderr, "scopra-archive-gen: %s\n", error.c_str());
        return 1;
    }
    if (!quiet)
        std::printf("scopra-archive-gen: %d protocols in %s\n", options.count, out.c_str());
    return 0;
}
