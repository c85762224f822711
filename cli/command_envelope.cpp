// scopra-cli envelope: the envelope of the protocols' curves and their distance from it.
#include <cstdio>
#include <string>
#include <vector>

#include "analytics/envelope.h"
#include "analytics_input.h"
#include "command.h"
#include "options.h"
#include "output.h"

namespace scopra::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: scopra-cli envelope [options] PROTOCOL...\n"
    "\n"
    "The envelope of the curves: minimum, median and maximum Y at equally spaced X values\n"
    "over the range the forward parts of all curves cover (the forward part of a curve: its\n"
    "points up to and including the first one with the largest X). The curves of IO\n"
    "protocols make the envelope. At each X a curve's Y is interpolated on the first segment\n"
    "of its forward part that holds it. Output: a header and one line x n min median max per\n"
    "X. Curves without a common X range give a message and exit 1; so does a protocol that\n"
    "cannot be read or has no curve (it is left out).\n"
    "\n"
    "options:\n"
    "  --points N   X values of the grid, at least 2 (default 200)\n"
    "  --all        every given protocol makes the envelope, not only the IO ones\n"
    "  --rank       then, after a blank line, path<TAB>distance of every given protocol,\n"
    "               largest distance first: the root mean square of the difference from\n"
    "               the median curve over the X values the curve covers (empty when it\n"
    "               covers none, listed last)\n";

constexpr OptionSpec kSpecs[] = {{"--points", true}, {"--all", false}, {"--rank", false}};

struct Entry {
    std::string path;
    bool io = false;
    std::vector<CurvePoint> forward;  // the forward part alone, to keep memory small
};

std::string RangeMessage(std::span<const std::span<const CurvePoint>> parts) {
    double firstX = parts.front().front().x;
    double lastX = parts.front().back().x;
    for (std::span<const CurvePoint> part : parts) {
        firstX = std::max(firstX, part.front().x);
        lastX = std::min(lastX, part.back().x);
    }
    return "scopra-cli: the curves have no common X range (the largest first X, " +
           NumberText(firstX) + ", lies above the smallest largest X, " + NumberText(lastX) + ")\n";
}

}  // namespace

int RunEnvelope(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    const std::optional<std::string_view> pointsText = parsed.Value("--points");
    const size_t points =
        pointsText ? static_cast<size_t>(ParseIntOption("--points", *pointsText, 2, 1000000)) : 200;
    const bool all = parsed.Has("--all");
    const bool rank = parsed.Has("--rank");
    if (parsed.Positional().empty())
        throw UsageError("envelope needs at least one PROTOCOL");

    std::vector<Entry> entries;
    bool complete =
        ReadProtocols(parsed.Positional(), ProtocolParts::All, [&](MeasurementProtocol&& protocol) {
            std::span<const CurvePoint> forward = ForwardPart(protocol.curve);
            entries.push_back(Entry{std::move(protocol.path),
                                    protocol.basics.result == 0,
                                    {forward.begin(), forward.end()}});
        });

    std::vector<std::span<const CurvePoint>> parts;
    for (const Entry& entry : entries) {
        if (!all && !entry.io)
            continue;
        if (entry.forward.empty()) {
            std::fprintf(stderr, "scopra-cli: %s has no curve; left out of the envelope\n",
                         entry.path.c_str());
            complete = false;
            continue;
        }
        parts.emplace_back(entry.forward);
    }
    if (parts.empty()) {
        std::fputs(all ? "scopra-cli: no protocol with a curve to make the envelope of\n"
                       : "scopra-cli: no IO protocol with a curve to make the envelope of "
                         "(--all takes every protocol)\n",
                   stderr);
        return kExitAttention;
    }
    const std::optional<XRange> range = CommonXRange(parts);
    if (!range) {
        std::fputs(RangeMessage(parts).c_str(), stderr);
        return kExitAttention;
    }
    const std::vector<double> grid = EnvelopeGrid(*range, points);
    std::vector<std::vector<double>> samples;
    samples.reserve(parts.size());
    for (std::span<const CurvePoint> part : parts)
        samples.push_back(SampleOnGrid(part, grid));
    const std::vector<EnvelopePoint> envelope = ComputeEnvelope(grid, samples);

    std::string out = "x\tn\tmin\tmedian\tmax\n";
    for (const EnvelopePoint& point : envelope) {
        const bool any = point.n > 0;
        out += NumberText(point.x) + '\t' + std::to_string(point.n) + '\t' +
               (any ? NumberText(point.min) : "") + '\t' + (any ? NumberText(point.median) : "") +
               '\t' + (any ? NumberText(point.max) : "") + '\n';
    }
    WriteOut(out);
    if (rank) {
        std::vector<std::optional<double>> distances;
        distances.reserve(entries.size());
        for (const Entry& entry : entries)
            distances.push_back(DistanceFromMedian(SampleOnGrid(entry.forward, grid), envelope));
        out = "\n";
        for (size_t i : RankByDistance(distances))
            out += TsvCell(entries[i].path) + '\t' + NumberText(distances[i]) + '\n';
        WriteOut(out);
    }
    return FlushOut() && complete ? kExitOk : kExitAttention;
}

}  // namespace scopra::cli
