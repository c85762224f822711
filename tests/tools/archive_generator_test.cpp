/*
 * Tests the archive generator. A seed reproduces the same bytes, and a full archive covers every
 * kind of protocol and reads back as each entry says it should. The Integral plug-in values agree
 * with the stored curve, and WriteArchive writes files plus a manifest that the reader confirms.
 * Generate collects the entries through the callback of GenerateArchive, and the remaining tests
 * check those entries.
 */
#include "archive_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "curve_evaluation.h"
#include "protocol/load_protocol.h"
#include "protocol/protocol_ini.h"
#include "station_setup.h"
#include "util/numbers.h"
#include "util/tokens.h"

namespace scopra::archive {
namespace {

// The callback returns true for every entry, and each entry is kept in the order it was generated.
std::vector<ArchiveEntry> Generate(const ArchiveOptions& options) {
    std::vector<ArchiveEntry> entries;
    GenerateArchive(options, [&](const ArchiveEntry& e) {
        entries.push_back(e);
        return true;
    });
    return entries;
}

// Maps the generator's checksum expectation to the state the reader reports; any value other than
// Equal or Changed maps to Missing.
ChecksumState Expected(ChecksumExpectation e) {
    switch (e) {
        case ChecksumExpectation::Equal:
            return ChecksumState::Equal;
        case ChecksumExpectation::Changed:
            return ChecksumState::Changed;
        default:
            return ChecksumState::Missing;
    }
}

TEST(ArchiveGenerator, SameSeedSameBytesOtherSeedOtherArchive) {
    ArchiveOptions options;
    options.count = 30;
    options.odd.tinyCurves = true;
    const auto first = Generate(options);
    const auto second = Generate(options);
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].relativePath, second[i].relativePath);
        EXPECT_EQ(first[i].protocol.text, second[i].protocol.text) << first[i].relativePath;
    }
    // Changing only the seed must change the text of the very first protocol.
    options.seed = 2;
    EXPECT_NE(Generate(options)[0].protocol.text, first[0].protocol.text);
}

// One full-size archive, read back through the viewer's reader: everything the sample
// archive promises is there, and each file reads the way the generator says it should.
TEST(ArchiveGenerator, ArchiveHoldsEveryKindOfProtocolAndReadsBackAsExpected) {
    ArchiveOptions options;
    options.count = 300;
    const auto entries = Generate(options);
    ASSERT_EQ(entries.size(), 300u);

    std::set<std::string> paths;
    std::set<int32_t> encodings, styles, years;
    std::map<ChecksumState, int> states;
    int io = 0, nio = 0, withPlugins = 0, withErrorcode = 0, hashTails = 0, atTails = 0,
        withoutBatch = 0, largest = 0;
    for (const ArchiveEntry& e : entries) {
        SCOPED_TRACE(e.relativePath);
        ASSERT_TRUE(paths.insert(e.relativePath).second) << "each path once";
        // Parsed from the generated bytes alone, without writing a file.
        const MeasurementProtocol p = LoadProtocolFromBytes(e.protocol.text, e.relativePath);
        EXPECT_EQ(p.checksumState, Expected(e.protocol.checksum));
        ++states[p.checksumState];
        EXPECT_EQ(p.basics.result, e.protocol.result);
        (p.basics.result == 0 ? io : nio)++;

        // yyyy/mmdd/Component/name, the date folder being the day of BASIC Time.
        const DateRecord d = SecondsToDateRecord(p.basics.time);
        // For example, a Time on 8 May 2004 with component "Welle" gives "2004/0508/Welle/": the
        // month and day are padded to two digits and joined with no separator.
        const std::string folder = PaddedIntText(d.year, 4, true) + '/' +
                                   PaddedIntText(d.month, 2, true) + PaddedIntText(d.day, 2, true) +
                                   '/' + p.basics.component + '/';
        ASSERT_EQ(e.relativePath.substr(0, folder.size()), folder);
        years.insert(d.year);
        const std::string name = e.relativePath.substr(folder.size());
        // With an empty batch the name starts with the index alone; otherwise it starts with
        // batch, "~" and index. For example, batch "A17" and index "0042" give "A17~0042".
        const std::string stem =
            p.basics.batch.empty() ? p.basics.index : p.basics.batch + "~" + p.basics.index;
        EXPECT_EQ(name.substr(0, stem.size()), stem);
        const std::string tail = name.substr(stem.size());
        EXPECT_TRUE(tail == ".txt" || tail[0] == '#' || tail[0] == '@') << tail;
        hashTails += tail[0] == '#';
        atTails += tail[0] == '@';
        withoutBatch += p.basics.batch.empty();

        withPlugins += !p.plugins.empty();
        withErrorcode += p.basics.errorCodePresent;
        encodings.insert(p.curveParameters.encoding);
        for (const WindowResult& w : p.windowResults)
            styles.insert(w.style);
        EXPECT_EQ(static_cast<int>(p.curve.size()), e.protocol.points);
        // The curve size is checked against storedCount only when errorCode is neither -1 nor has
        // bit 25 set.
        if (!(p.basics.errorCode == -1 || IsBitSet(p.basics.errorCode, 25))) {
            EXPECT_EQ(static_cast<int>(p.curve.size()), p.curveParameters.storedCount);
        }
        largest = std::max(largest, static_cast<int>(p.curve.size()));
    }
    // These sets must match exactly, so any value the generator drops or adds fails the test.
    EXPECT_EQ(encodings, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(styles, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11}));
    EXPECT_GE(years.size(), 3u);
    EXPECT_GT(io, nio);
    EXPECT_GT(nio, 0);
    // More than 200 of the 300 files have a valid checksum, while changed and missing checksums
    // each occur at least once.
    EXPECT_GT(states[ChecksumState::Equal], 200) << "mostly valid checksums";
    EXPECT_GT(states[ChecksumState::Changed], 0);
    EXPECT_GT(states[ChecksumState::Missing], 0);
    EXPECT_GT(withPlugins, 0);
    EXPECT_GT(withErrorcode, 0);
    EXPECT_LT(withErrorcode, 300);
    EXPECT_GT(hashTails, 0);
    EXPECT_GT(atTails, 0);
    EXPECT_GT(withoutBatch, 0);
    // Without tinyCurves at least one curve holds more than 7000 points.
    EXPECT_GT(largest, 7000);
}

// What the curve-area plug-in would compute from a file is what the file says it computed.
TEST(ArchiveGenerator, AreaResultsAgreeWithTheStoredCurve) {
    ArchiveOptions options;
    options.count = 200;
    options.odd.areaJudged = 1;
    options.odd.tinyCurves = true;
    int checked = 0;
    for (const ArchiveEntry& e : Generate(options)) {
        const ProtocolIni ini = ProtocolIni::FromBytes(e.protocol.text);
        const MeasurementProtocol p = ReadProtocol(ini, e.relativePath);
        for (const PluginResult& r : p.plugins) {
            if (r.name != "Integral")
                continue;
            // Reads "Value<slot>" from the plug-in's section, skips the first token and parses the
            // second as a number. Slot 5 is the line passed to AreaAgainst, slots 3 and 6 the
            // stored area and width, and slots 1 and 2 the bounds.
            auto number = [&](int slot) {
                TokenReader tokens(
                    ini.ReadView("PLUGIN" + IntText(r.section), "Value" + IntText(slot), ""));
                tokens.NextRaw();
                return ParseFloat(tokens.NextRaw());
            };
            std::vector<UnitPoint> curve;
            for (const CurvePoint& c : p.curve)
                curve.push_back({c.x, c.y});
            const CurveArea area = AreaAgainst(curve, number(5));
            // The tolerance is 1e-6 plus a relative 1e-9 of the area; for an area of 1000 that
            // makes 2e-6.
            EXPECT_NEAR(number(3), area.area, 1e-6 + std::abs(area.area) * 1e-9) << e.relativePath;
            EXPECT_NEAR(number(6), area.width, 1e-6) << e.relativePath;
            const bool inside = number(3) >= number(1) && number(3) <= number(2);
            // The result is 0 when the stored area lies within the bounds, both ends included, and
            // 1 otherwise.
            EXPECT_EQ(r.result, inside ? 0 : 1) << e.relativePath;
            ++checked;
        }
    }
    // Requiring more than 100 checked results keeps the loop from passing with nothing checked.
    EXPECT_GT(checked, 100);
}

TEST(ArchiveGenerator, WritesFilesTheReaderLoadsAndAManifest) {
    // The process id keeps runs apart, and remove_all first clears anything left over.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("scopra-archive-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ArchiveOptions options;
    options.count = 12;
    options.years = 1;
    options.odd.tinyCurves = true;
    const std::string manifest = (dir / "manifest.tsv").string();
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(WriteArchive(options, (dir / "Data").string(), manifest, &error)) << error;

    std::ifstream list(manifest);
    std::string line;
    std::getline(list, line);
    EXPECT_EQ(line, "path\tchecksum\tresult\tpoints\tnotes");
    int rows = 0;
    // Only the path and checksum columns are read; the result, points and notes columns are
    // ignored.
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string path, state;
        std::getline(fields, path, '\t');
        std::getline(fields, state, '\t');
        const MeasurementProtocol p = LoadProtocol((dir / "Data" / path).string(), &error);
        EXPECT_TRUE(error.empty()) << error;
        // With tinyCurves every curve holds between 2 and 60 points.
        EXPECT_GE(p.curve.size(), 2u) << path;
        EXPECT_LE(p.curve.size(), 60u) << path;
        // Translates the reader's state into the manifest's words so it can be compared with the
        // second column.
        const char* read = p.checksumState == ChecksumState::Equal     ? "ok"
                           : p.checksumState == ChecksumState::Changed ? "changed"
                                                                       : "none";
        EXPECT_EQ(state, read) << path;
        ++rows;
    }
    // The manifest has exactly one row per generated protocol.
    EXPECT_EQ(rows, 12);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace scopra::archive
