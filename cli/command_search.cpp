// scopra-cli search: the archive search of the open dialog, without the dialog, through the
// archive index when there is one.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "archive/indexed_search.h"
#include "command.h"
#include "json_writer.h"
#include "options.h"
#include "output.h"
#include "progress.h"
#include "protocol/result_texts.h"
#include "read_error.h"
#include "selection/archive_search.h"
#include "selection/candidates.h"
#include "selection/list_order.h"
#include "util/codepage.h"
#include "util/dates.h"

namespace scopra::cli {

namespace {

// Runs the search subcommand. It turns the options into SearchCriteria: an absolute data directory
// with a trailing separator, the name patterns, a date selection resolved from the --from and --to
// pickers, and a result filter. After checking that the directory exists, it runs
// SearchArchiveIndexed with the chosen index. The observer creates a Progress bar on the first
// candidate report and advances it per candidate. After the search, the bar also carries the index
// problem, the --explain line and each unreadable file. The matches are then sorted by measuring
// date and written in the chosen format through WriteOut.
constexpr std::string_view kUsage =
    "usage: scopra-cli search --data DIR [options]\n"
    "\n"
    "Walks DIR/year/day/component as the open dialog's search page does, reads Time and\n"
    "Result of each protocol whose name matches, and prints the matches sorted by measuring\n"
    "time. Protocols without a Time are left out; a file that cannot be read is reported on\n"
    "stderr (exit 1).\n"
    "\n"
    "options:\n"
    "  --data DIR           the data directory (required)\n"
    "  --component PAT      component folder pattern, * and ? (default *)\n"
    "  --batch PAT          batch pattern: the name before \"~\" (default *)\n"
    "  --number PAT         number pattern: the name after \"~\" (default *)\n"
    "  --from YYYY-MM-DD    first day; alone: only that day's folder\n"
    "  --to YYYY-MM-DD      last day; alone: only that day's folder; with --from the\n"
    "                       inclusive window (swapped when reversed); day folders whose\n"
    "                       names are no date are searched in any window\n"
    "  --result all|io|nio|plugin-nio   result filter (default all)\n"
    "  --format paths|tsv|json          output (default paths: one full path a line;\n"
    "                       tsv: path, folder relative to DIR, date and time (ISO 8601),\n"
    "                       result, station name, remark, with tabs and line breaks in\n"
    "                       them written as blanks; json: one object a line with those\n"
    "                       fields and time in seconds since 1980)\n"
    "  --index FILE|URL     the archive index to use (see scopra-cli index --help);\n"
    "                       default: DIR's own index in the user's cache folder, when\n"
    "                       there is one\n"
    "  --no-index           read every protocol from the files, index or not\n"
    "  --explain            say on stderr whether the index answered\n"
    "  --null               end each path with a NUL byte instead of a line break (as\n"
    "                       find -print0; for xargs -0), so that any file name comes\n"
    "                       through as it is; only with --format paths\n"
    "\n"
    "With an index the result is the same: folders the index does not hold as they are now\n"
    "are read from the files. A protocol rewritten in place (not replaced) is seen after\n"
    "the next scopra-cli index --rescan, or at once by a running scopra-cli index --watch.\n"
    "\n"
    "In json, the bytes of a path that are not valid UTF-8 are written as the escapes\n"
    "\\udc80 to \\udcff (one for each byte 0x80 to 0xff), so that the path can be rebuilt\n"
    "exactly (Python: os.fsencode of the decoded text).\n";

constexpr OptionSpec kSpecs[] = {
    {"--data", true},  {"--component", true}, {"--batch", true},     {"--number", true},
    {"--from", true},  {"--to", true},        {"--result", true},    {"--format", true},
    {"--null", false}, {"--index", true},     {"--no-index", false}, {"--explain", false},
};

// Paths writes one path per record, Tsv one tab-separated row, and Json one object per line.
enum class Format { Paths, Tsv, Json };

// Only exactly ten characters with dashes at positions 4 and 7 are parsed; the length check comes
// first, so the indexed reads stay in range. A non-digit makes its part -1. The final verdict is
// left to IsValidCalendarDay, so "2024-3-05" fails on length, while a well-formed but impossible
// date fails on validity.
CalendarDay ParseDay(std::string_view option, std::string_view text) {
    auto digits = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        CalendarDay day{digits(0, 4), digits(5, 2), digits(8, 2)};
        if (IsValidCalendarDay(day))
            return day;
    }
    throw UsageError(std::string(option) + " needs a date YYYY-MM-DD, not " + std::string(text));
}

// "all" maps to IoAndNio; an unknown word throws, quoting the value given.
ResultFilter ParseResult(std::string_view text) {
    if (text == "all")
        return ResultFilter::IoAndNio;
    if (text == "io")
        return ResultFilter::OnlyIo;
    if (text == "nio")
        return ResultFilter::OnlyNio;
    if (text == "plugin-nio")
        return ResultFilter::PluginNio;
    throw UsageError("--result must be all, io, nio or plugin-nio, not " + std::string(text));
}

Format ParseFormat(std::string_view text) {
    if (text == "paths")
        return Format::Paths;
    if (text == "tsv")
        return Format::Tsv;
    if (text == "json")
        return Format::Json;
    throw UsageError("--format must be paths, tsv or json, not " + std::string(text));
}

// Converts the stored seconds through SecondsToDateRecord into a form such as
// "2024-03-05T14:07:09". The 64-byte buffer is far larger than these 19 characters plus the NUL.
std::string IsoDateTime(int32_t time) {
    const DateRecord r = SecondsToDateRecord(time);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", r.year, r.month, r.day,
                  r.hour, r.minute, r.second);
    return text;
}

// A TSV cell holds no tab and no line break.
std::string Cell(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Paths are written as they are. In TSV, caption and remark are converted from CP1252 to UTF-8
// before Cell cleans them, while date and result come from fixed formatting and skip Cell.
std::string Line(Format format, bool nulEnded, const std::string& path,
                 const FoundProtocol& found) {
    if (format == Format::Paths)
        return path + (nulEnded ? '\0' : '\n');
    if (format == Format::Tsv) {
        return Cell(path) + '\t' + Cell(found.folder) + '\t' + IsoDateTime(found.time) + '\t' +
               ResultText(found.result) + '\t' + Cell(Cp1252ToUtf8(found.caption)) + '\t' +
               Cell(Cp1252ToUtf8(found.remark)) + '\n';
    }
    // JSON writes path, folder, date and result as native text, time and resultCode as numbers,
    // and station and remark as CP1252 text.
    JsonWriter json;
    json.BeginObject();
    json.Key("path").NativeText(path);
    json.Key("folder").NativeText(found.folder);
    json.Key("date").NativeText(IsoDateTime(found.time));
    json.Key("time").Int(found.time);
    json.Key("result").NativeText(ResultText(found.result));
    json.Key("resultCode").Int(found.result);
    json.Key("station").Cp1252Text(found.caption);
    json.Key("remark").Cp1252Text(found.remark);
    json.EndObject();
    return json.Take() + '\n';
}

}  // namespace

int RunSearch(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    if (!parsed.Positional().empty())
        throw UsageError("search takes no arguments besides its options: " +
                         std::string(parsed.Positional().front()));
    const std::optional<std::string_view> data = parsed.Value("--data");
    if (!data || data->empty())
        throw UsageError("search needs --data DIR");

    SearchCriteria criteria;
    std::error_code error;
    // The same absolute, separator-ended string is later passed to FoundPath to build each printed
    // path.
    criteria.dataDirectory =
        WithTrailingSeparator(std::filesystem::absolute(std::string(*data), error).string());
    criteria.componentPattern = parsed.Value("--component").value_or("*");
    criteria.batchPattern = parsed.Value("--batch").value_or("*");
    criteria.numberPattern = parsed.Value("--number").value_or("*");
    // The pickers copy the dialog's date controls: each checked flag marks a date that was given,
    // and the selection is enabled when either one is. ResolveDateSelection turns them into the
    // criteria's dates.
    DatePickers pickers;
    if (auto from = parsed.Value("--from")) {
        pickers.first = ParseDay("--from", *from);
        pickers.firstChecked = true;
    }
    if (auto to = parsed.Value("--to")) {
        pickers.last = ParseDay("--to", *to);
        pickers.lastChecked = true;
    }
    pickers.enabled = pickers.firstChecked || pickers.lastChecked;
    criteria.dates = ResolveDateSelection(pickers);
    criteria.result = ParseResult(parsed.Value("--result").value_or("all"));
    const Format format = ParseFormat(parsed.Value("--format").value_or("paths"));
    const bool nulEnded = parsed.Has("--null");
    // A NUL ending is only defined for bare paths, so any other format with --null is refused.
    if (nulEnded && format != Format::Paths)
        throw UsageError("--null goes with --format paths only");

    // The dialog shows an empty list for a data directory that is not there; a script is
    // better told.
    if (!std::filesystem::is_directory(criteria.dataDirectory, error)) {
        // The check uses the absolute path, but the message shows the argument as typed.
        std::fprintf(stderr, "scopra-cli: data directory %s is not a folder\n",
                     std::string(*data).c_str());
        return kExitAttention;
    }

    IndexChoice index;
    // --no-index takes precedence: the index is not used even when --index names one.
    index.use = !parsed.Has("--no-index");
    if (auto location = parsed.Value("--index"))
        index.location = ParseIndexLocation(*location);
    std::unique_ptr<Progress> progress;
    SearchObserver observer;
    // The first callback creates the bar with the reported total. Advancing only when position is
    // above 0 leaves one step for after the search. For example, with positions 0, 1 and 2 of a
    // total of 3, two advances happen here and the third follows the search.
    observer.candidate = [&progress](size_t position, size_t total, const std::string&) {
        if (!progress)
            progress = std::make_unique<Progress>(total);
        if (position > 0)
            progress->Advance();
    };
    SearchOutcome outcome = SearchArchiveIndexed(criteria, observer, index);
    if (progress)
        progress->Advance();
    else
        progress = std::make_unique<Progress>(0);

    int exitCode = kExitOk;
    // An index problem is only a note: the files were read instead, so the exit code is not
    // changed.
    if (!outcome.indexProblem.empty())
        progress->Message("scopra-cli: " + outcome.indexProblem + "; the files were read instead");
    if (parsed.Has("--explain")) {
        progress->Message(outcome.source == SearchSource::Index
                              ? "scopra-cli: answered by the index, " +
                                    std::to_string(outcome.foldersFromFiles) +
                                    " component folders read from the files"
                              : std::string("scopra-cli: read from the files"));
    }
    // Every unreadable file is named, and any one of them makes the exit code kExitAttention.
    for (const auto& [path, reason] : outcome.unreadable) {
        progress->Message(CannotReadLine(path, reason));
        exitCode = kExitAttention;
    }
    // Sorted before any output, so the order does not depend on the order in which the search
    // visited folders.
    SortFound(outcome.found, FoundColumn::MeasureDate, false);
    for (const FoundProtocol& found : outcome.found)
        WriteOut(Line(format, nulEnded, FoundPath(criteria.dataDirectory, found), found));
    // A failed flush of stdout overrides any other exit code with kExitAttention.
    return FlushOut() ? exitCode : kExitAttention;
}

}  // namespace scopra::cli
