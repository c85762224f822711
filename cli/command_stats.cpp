// scopra-cli stats: statistics and capability of the characteristic values of protocols.
#include <string>
#include <variant>

#include "analytics/limits_file.h"
#include "analytics/statistics_table.h"
#include "analytics_input.h"
#include "command.h"
#include "json_writer.h"
#include "options.h"
#include "output.h"
#include "util/file_io.h"

namespace scopra::cli {

namespace {

// Printed verbatim for --help; its column list matches the header RunStats writes and the field
// order of TsvLine and JsonLine.
constexpr std::string_view kUsage =
    "usage: scopra-cli stats [options] PROTOCOL...\n"
    "\n"
    "Statistics of the characteristic values of the protocols: one line per characteristic\n"
    "with at least one value, in this order: curve.last.x .. curve.ymax.y (BASIC Curve),\n"
    "window<N>.entry.x .. window<N>.extra (windows with a result style), numeric.<code>,\n"
    "switch.<1..15>, switch2.<1..3>, plugin.<name>.<value name> (plug-in numbers). A\n"
    "characteristic counts only the protocols that hold it.\n"
    "Columns: key unit n mean sd min max lsl usl cp cpk below above. sd is the sample\n"
    "standard deviation (empty below two values); cp needs both limits, cpk one of them,\n"
    "both a standard deviation above 0; below/above count the values outside the limits.\n"
    "Numbers are written so that they read back to the same value. A file that cannot be\n"
    "read is named on stderr and left out (exit 1).\n"
    "\n"
    "options:\n"
    "  --format tsv|json   a header and tab-separated lines (default), or one JSON object\n"
    "                      a line\n"
    "  --limits FILE       limits, one line key<TAB>lower<TAB>upper (either may be empty)\n"
    "  --result all|io|nio which protocols count (default all; NIO: any result but 0)\n"
    "  --group component|day|batch|station\n"
    "                      one block per group (day: YYYY-MM-DD of the measuring time), the\n"
    "                      group as an extra first column, groups in ascending order\n";

constexpr OptionSpec kSpecs[] = {
    {"--format", true}, {"--limits", true}, {"--result", true}, {"--group", true}};

// Which protocols reach the table: Io keeps only result 0, Nio any other result, All every
// protocol.
enum class ResultFilter { All, Io, Nio };

// A missing option and "all" both give All; any other text becomes a UsageError, so a typo stops
// the command before any file is read.
ResultFilter ParseResultFilter(std::optional<std::string_view> text) {
    if (!text || *text == "all")
        return ResultFilter::All;
    if (*text == "io")
        return ResultFilter::Io;
    if (*text == "nio")
        return ResultFilter::Nio;
    throw UsageError("--result must be all, io or nio, not " + std::string(*text));
}

// A missing --group means no grouping; there is no spelling for it, so "--group none" is rejected.
Grouping ParseGrouping(std::optional<std::string_view> text) {
    if (!text)
        return Grouping::None;
    if (*text == "component")
        return Grouping::Component;
    if (*text == "day")
        return Grouping::Day;
    if (*text == "batch")
        return Grouping::Batch;
    if (*text == "station")
        return Grouping::Station;
    throw UsageError("--group must be component, day, batch or station, not " + std::string(*text));
}

// True only for "json"; a missing option or "tsv" selects the tab-separated form.
bool ParseJsonFormat(std::optional<std::string_view> text) {
    if (!text || *text == "tsv")
        return false;
    if (*text == "json")
        return true;
    throw UsageError("--format must be tsv or json, not " + std::string(*text));
}

// Without --limits the map is empty, so no characteristic gets limits from here. An unreadable
// file and the first malformed line both become a UsageError naming the path; the line number and
// text come from ParseLimits.
std::map<std::string, Limits> ReadLimits(std::optional<std::string_view> path) {
    if (!path)
        return {};
    std::string error;
    std::optional<std::string> text = ReadFileBytes(std::string(*path), &error);
    if (!text)
        throw UsageError("cannot read the limits file " + std::string(*path) + ": " + error);
    auto parsed = ParseLimits(*text);
    // ParseLimits yields either the map or the first line it could not read; get_if selects the
    // error case.
    if (auto* bad = std::get_if<LimitsLineError>(&parsed)) {
        throw UsageError("line " + std::to_string(bad->line) + " of " + std::string(*path) +
                         " is no key<TAB>lower<TAB>upper: " + bad->text);
    }
    // The error alternative was ruled out above, so std::get cannot throw here.
    return std::get<std::map<std::string, Limits>>(std::move(parsed));
}

// The switch ends in break for All and falls to the final return true, so every filter value
// returns a result.
bool Counts(ResultFilter filter, const ProtocolBasics& basics) {
    switch (filter) {
        case ResultFilter::Io:
            return basics.result == 0;
        case ResultFilter::Nio:
            return basics.result != 0;
        case ResultFilter::All:
            break;
    }
    return true;
}

// The cells follow the header written in RunStats; the group cell comes first and only when
// grouped. Optional fields (sd, lsl, usl, cp, cpk) go through NumberText like the plain numbers,
// and the usage text describes such missing values as empty cells.
std::string TsvLine(const StatisticsRow& row, bool grouped, const std::string& group) {
    std::string line;
    if (grouped)
        line += TsvCell(group) + '\t';
    line += TsvCell(row.key) + '\t' + TsvCell(row.unit) + '\t' + std::to_string(row.n) + '\t' +
            NumberText(row.mean) + '\t' + NumberText(row.sd) + '\t' + NumberText(row.min) + '\t' +
            NumberText(row.max) + '\t' + NumberText(row.limits.lower) + '\t' +
            NumberText(row.limits.upper) + '\t' + NumberText(row.capability.cp) + '\t' +
            NumberText(row.capability.cpk) + '\t' + std::to_string(row.below) + '\t' +
            std::to_string(row.above) + '\n';
    return line;
}

// Always writes the key, then either the number or null, so every JSON line has the same set of
// keys whether or not a value exists.
void OptionalNumber(JsonWriter& json, std::string_view key, std::optional<double> value) {
    json.Key(key);
    if (value)
        json.Double(*value);
    else
        json.Null();
}

// One object per row with the TSV fields under the same names; key, unit and group go through
// NativeText, so bytes that are not valid UTF-8 survive as surrogate escapes. The appended newline
// makes the output one object per line.
std::string JsonLine(const StatisticsRow& row, bool grouped, const std::string& group) {
    JsonWriter json;
    json.BeginObject();
    if (grouped)
        json.Key("group").NativeText(group);
    json.Key("key").NativeText(row.key);
    json.Key("unit").NativeText(row.unit);
    // JsonWriter writes integers only as int64_t, so the count is converted.
    json.Key("n").Int(static_cast<int64_t>(row.n));
    json.Key("mean").Double(row.mean);
    OptionalNumber(json, "sd", row.sd);
    json.Key("min").Double(row.min);
    json.Key("max").Double(row.max);
    OptionalNumber(json, "lsl", row.limits.lower);
    OptionalNumber(json, "usl", row.limits.upper);
    OptionalNumber(json, "cp", row.capability.cp);
    OptionalNumber(json, "cpk", row.capability.cpk);
    json.Key("below").Int(static_cast<int64_t>(row.below));
    json.Key("above").Int(static_cast<int64_t>(row.above));
    json.EndObject();
    return json.Take() + '\n';
}

}  // namespace

// ParseArgs runs before the help check, but the option values and the need for a PROTOCOL are
// checked only afterwards, so --help succeeds even when they are missing or wrong.
int RunStats(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    // All options are validated before any protocol is read, so a bad value fails before any
    // output is written.
    const bool json = ParseJsonFormat(parsed.Value("--format"));
    const ResultFilter filter = ParseResultFilter(parsed.Value("--result"));
    const Grouping grouping = ParseGrouping(parsed.Value("--group"));
    if (parsed.Positional().empty())
        throw UsageError("stats needs at least one PROTOCOL");
    // The limits file is read before the protocols, so a bad limits file stops the command as a
    // usage error.
    StatisticsTable table(grouping, ReadLimits(parsed.Value("--limits")));

    // Statistics read no curve: its rows are left undecoded.
    const bool allRead = ReadProtocols(parsed.Positional(), ProtocolParts::WithoutCurve,
                                       [&](size_t, MeasurementProtocol&& protocol) {
                                           // Filtered-out protocols never reach the table, so n,
                                           // mean, sd and the counts cover only the protocols that
                                           // pass.
                                           if (Counts(filter, protocol.basics))
                                               table.Add(protocol);
                                       });
    // Runs once every protocol has been added, over the table's catalog.
    WarnOfMixedUnits(table.Catalog());
    const bool grouped = grouping != Grouping::None;
    // The header exists only in TSV; "group\t" is prepended when grouped so the header matches
    // TsvLine.
    if (!json) {
        WriteOut(grouped ? "group\t" : "");
        WriteOut("key\tunit\tn\tmean\tsd\tmin\tmax\tlsl\tusl\tcp\tcpk\tbelow\tabove\n");
    }
    // Groups and their rows are written in the order StatisticsTable::Result returns them.
    for (const StatisticsGroup& group : table.Result()) {
        for (const StatisticsRow& row : group.rows)
            WriteOut(json ? JsonLine(row, grouped, group.name) : TsvLine(row, grouped, group.name));
    }
    // Results for the readable files are still written; exit 1 reports an unreadable protocol or
    // failed stdout write.
    return FlushOut() && allRead ? kExitOk : kExitAttention;
}

}  // namespace scopra::cli
