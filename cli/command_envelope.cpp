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
    "               covers none, listed last; so does a file that cannot be read)\n";

constexpr OptionSpec kSpecs[] = {{"--points", true}, {"--all", false}, {"--rank", false}};

// What both passes learn of one argument, kept at its index in files so that the output and the
// ranking refer back to the given path.
struct Entry {
    std::string_view path;
    bool io = false;
    bool read = false;  // readable in the first pass
    std::optional<XRange> extent;
    // Set for every entry that is read in the second pass: its index in readable, which is also
    // its row of the matrix.
    std::optional<size_t> row;  // its row of samples on the grid (second pass)
    // True only when the second pass read the file too; a file read in the first pass can still
    // fail in the second.
    bool sampled = false;
};

// Called only with a non-empty list whose extents are all set. Takes the largest low and the
// smallest high: [0, 10] and [12, 20] give 12, which lies above 10.
std::string RangeMessage(std::span<const std::optional<XRange>> extents) {
    double firstX = extents.front()->low;
    double lastX = extents.front()->high;
    for (const std::optional<XRange>& extent : extents) {
        firstX = std::max(firstX, extent->low);
        lastX = std::min(lastX, extent->high);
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
    // 200 grid points by default; a given value must lie in 2..1000000.
    const size_t points =
        pointsText ? static_cast<size_t>(ParseIntOption("--points", *pointsText, 2, 1000000)) : 200;
    const bool all = parsed.Has("--all");
    const bool rank = parsed.Has("--rank");
    const std::vector<std::string_view>& files = parsed.Positional();
    if (files.empty())
        throw UsageError("envelope needs at least one PROTOCOL");

    // Two passes keep no curve in memory: the first finds each forward part's X range, the
    // second samples every curve onto the grid the ranges give.
    std::vector<Entry> entries(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        entries[i].path = files[i];
    // The first pass records only each curve's forward X range and whether the protocol is IO
    // (result 0); take keeps nothing else of the protocol.
    bool complete =
        ReadProtocols(files, ProtocolParts::All, [&](size_t i, MeasurementProtocol&& protocol) {
            Entry& entry = entries[i];
            entry.io = protocol.basics.result == 0;
            entry.read = true;
            entry.extent = ForwardExtent(ForwardPart(protocol.curve));
        });
    std::vector<std::optional<XRange>> extents;
    for (const Entry& entry : entries) {
        // ReadProtocols has already reported the unread files; non-IO protocols are skipped unless
        // --all is given.
        if (!entry.read || (!all && !entry.io))
            continue;
        // A selected protocol without a forward range is named and makes the exit code 1, but the
        // envelope is still made from the rest.
        if (!entry.extent) {
            std::fprintf(stderr, "scopra-cli: %s has no curve; left out of the envelope\n",
                         std::string(entry.path).c_str());
            complete = false;
            continue;
        }
        extents.push_back(entry.extent);
    }
    if (extents.empty()) {
        std::fputs(all ? "scopra-cli: no protocol with a curve to make the envelope of\n"
                       : "scopra-cli: no IO protocol with a curve to make the envelope of "
                         "(--all takes every protocol)\n",
                   stderr);
        return kExitAttention;
    }
    // No common range when the largest first X lies above the smallest last X, so no grid fits
    // inside every curve's range.
    const std::optional<XRange> range = CommonXRange(extents);
    if (!range) {
        std::fputs(RangeMessage(extents).c_str(), stderr);
        return kExitAttention;
    }
    const std::vector<double> grid = EnvelopeGrid(*range, points);

    std::vector<std::string_view> readable;
    std::vector<size_t> entryOf;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        // With --rank every readable file is sampled again, even one outside the envelope, so that
        // each can get a distance; without it only the envelope's curves are sampled.
        if (entry.read && (rank || ((all || entry.io) && entry.extent))) {
            entry.row = readable.size();
            readable.push_back(files[i]);
            entryOf.push_back(i);
        }
    }
    SampleMatrix matrix(readable.size(), grid.size());
    complete &=
        ReadProtocols(readable, ProtocolParts::All, [&](size_t i, MeasurementProtocol&& protocol) {
            SampleOnGrid(ForwardPart(protocol.curve), grid, matrix.Row(i));
            entries[entryOf[i]].sampled = true;
        });
    std::vector<std::span<const double>> samples;
    for (const Entry& entry : entries) {
        // Only the selected curves sampled in the second pass make the envelope, so the extra
        // files read for --rank leave it unchanged.
        if ((all || entry.io) && entry.extent && entry.sampled)
            samples.emplace_back(matrix.Row(*entry.row));
    }
    const std::vector<EnvelopePoint> envelope = ComputeEnvelope(grid, samples);

    std::string out = "x\tn\tmin\tmedian\tmax\n";
    for (const EnvelopePoint& point : envelope) {
        // A grid X that no curve covers gets n 0 and empty min, median and max cells.
        const bool any = point.n > 0;
        out += NumberText(point.x) + '\t' + std::to_string(point.n) + '\t' +
               (any ? NumberText(point.min) : "") + '\t' + (any ? NumberText(point.median) : "") +
               '\t' + (any ? NumberText(point.max) : "") + '\n';
    }
    WriteOut(out);
    if (rank) {
        // Every given protocol is ranked; one that could not be read covers no grid X.
        std::vector<std::optional<double>> distances;
        distances.reserve(entries.size());
        for (const Entry& entry : entries) {
            // A file that was not sampled in the second pass gets no distance, and the usage lists
            // it last.
            distances.push_back(entry.sampled ? DistanceFromMedian(matrix.Row(*entry.row), envelope)
                                              : std::nullopt);
        }
        out = "\n";
        for (size_t i : RankByDistance(distances)) {
            out += TsvCell(entries[i].path) + '\t' + NumberText(distances[i]) + '\n';
        }
        WriteOut(out);
    }
    // Exit 0 only when the output was flushed and every file was read and usable in both passes.
    return FlushOut() && complete ? kExitOk : kExitAttention;
}

}  // namespace scopra::cli
