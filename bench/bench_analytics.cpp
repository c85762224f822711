// The analytics side by side with loading what they read, on protocols of the sample archive
// generator:
// - statistics of every characteristic over 100 000 protocols against reading their scalar
//   sections alone (the curve rows left undecoded by both), and against a whole load, which
//   decodes the curve as well;
// - envelope and ranking of 2 000 curves of 8 000 points against loading them (once and
//   dropping each, and once keeping them all).
// The protocols are parsed from bytes held in memory (a few thousand distinct ones, taken in
// turn), so that the disk and the page cache do not blur the comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/envelope.h"
#include "analytics/statistics_table.h"
#include "archive_generator.h"
#include "protocol/load_protocol.h"
#include "station_catalog.h"
#include "station_setup.h"

namespace {

using namespace scopra;

// Protocols of the whole sample plant, every station and odd case.
const std::vector<std::string>& ArchiveTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        archive::ArchiveOptions options;
        options.count = 2000;
        options.seed = 7;
        archive::GenerateArchive(options, [&result](const archive::ArchiveEntry& entry) {
            result.push_back(entry.protocol.text);
            return true;
        });
        return result;
    }();
    return texts;
}

// Protocols of the station that records 8 000 points a curve.
const std::vector<std::string>& LongCurveTexts() {
    static const std::vector<std::string> texts = [] {
        const auto& catalog = archive::StationCatalog();
        const auto station = std::find_if(catalog.begin(), catalog.end(),
                                          [](const auto& p) { return p.requestedCount == 8000; });
        const archive::StationSetup setup = archive::PrepareStation(*station);
        archive::OddCases odd;
        odd.noSecurity = odd.editedByHand = odd.areaJudged = odd.deviceError = 0;
        const archive::RandomSource root(11);
        std::vector<std::string> result;
        for (int i = 0; i < 100; ++i) {
            archive::RandomSource random = root.Fork(static_cast<uint64_t>(i) + 1);
            archive::PartIdentity part{1433318400 + 60 * i, "KL0203", std::to_string(1000 + i),
                                       "Meier", ""};
            result.push_back(archive::MakeProtocol(setup, part, odd, random).text);
        }
        return result;
    }();
    return texts;
}

constexpr int kStatsProtocols = 100000;
constexpr int kEnvelopeCurves = 2000;

// Baseline: the BASIC, WINDOW, NUMERIC, SWITCH and PLUGIN sections of each protocol.
void BM_ScalarSectionsLoad(benchmark::State& state) {
    const std::vector<std::string>& texts = ArchiveTexts();
    for (auto _ : state) {
        for (int i = 0; i < kStatsProtocols; ++i) {
            MeasurementProtocol protocol =
                ReadProtocol(ProtocolIni::FromBytes(texts[static_cast<size_t>(i) % texts.size()]),
                             "p", ProtocolParts::WithoutCurve);
            benchmark::DoNotOptimize(protocol);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStatsProtocols);
}

// The same reading, and every characteristic into the statistics.
void BM_Statistics(benchmark::State& state) {
    const std::vector<std::string>& texts = ArchiveTexts();
    for (auto _ : state) {
        StatisticsTable table(Grouping::Component, {{"numeric.1", Limits{0, 100}}});
        for (int i = 0; i < kStatsProtocols; ++i) {
            table.Add(
                ReadProtocol(ProtocolIni::FromBytes(texts[static_cast<size_t>(i) % texts.size()]),
                             "p", ProtocolParts::WithoutCurve));
        }
        std::vector<StatisticsGroup> result = table.Result();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kStatsProtocols);
}

// For comparison: the statistics on protocols loaded whole (curve rows decoded, checksum).
void BM_StatisticsOnWholeLoad(benchmark::State& state) {
    const std::vector<std::string>& texts = ArchiveTexts();
    for (auto _ : state) {
        StatisticsTable table(Grouping::Component);
        for (int i = 0; i < kStatsProtocols; ++i)
            table.Add(LoadProtocolFromBytes(texts[static_cast<size_t>(i) % texts.size()], "p"));
        std::vector<StatisticsGroup> result = table.Result();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kStatsProtocols);
}

// Baseline: loading the curves.
void BM_CurvesLoad(benchmark::State& state) {
    const std::vector<std::string>& texts = LongCurveTexts();
    for (auto _ : state) {
        for (int i = 0; i < kEnvelopeCurves; ++i) {
            MeasurementProtocol protocol =
                LoadProtocolFromBytes(texts[static_cast<size_t>(i) % texts.size()], "p");
            benchmark::DoNotOptimize(protocol);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEnvelopeCurves);
}

// For comparison: loading them and keeping their curves, as a program that holds every
// curve in memory would (fresh memory costs its page faults).
void BM_CurvesLoadKept(benchmark::State& state) {
    const std::vector<std::string>& texts = LongCurveTexts();
    for (auto _ : state) {
        std::vector<std::vector<CurvePoint>> curves;
        curves.reserve(kEnvelopeCurves);
        for (int i = 0; i < kEnvelopeCurves; ++i) {
            curves.push_back(
                LoadProtocolFromBytes(texts[static_cast<size_t>(i) % texts.size()], "p").curve);
        }
        benchmark::DoNotOptimize(curves);
    }
    state.SetItemsProcessed(state.iterations() * kEnvelopeCurves);
}

// As scopra-cli envelope --rank does it: a first pass for the X ranges of the forward parts,
// a second that samples every curve onto the grid of state.range(0) X values, then the
// envelope and the ranked distances. No curve is kept.
void BM_EnvelopeAndRanking(benchmark::State& state) {
    const std::vector<std::string>& texts = LongCurveTexts();
    auto load = [&texts](int i) {
        return LoadProtocolFromBytes(texts[static_cast<size_t>(i) % texts.size()], "p");
    };
    for (auto _ : state) {
        std::vector<std::optional<XRange>> extents;
        extents.reserve(kEnvelopeCurves);
        for (int i = 0; i < kEnvelopeCurves; ++i)
            extents.push_back(ForwardExtent(ForwardPart(load(i).curve)));
        const std::optional<XRange> range = CommonXRange(extents);
        if (!range) {
            state.SkipWithError("the curves have no common X range");
            return;
        }
        const std::vector<double> grid = EnvelopeGrid(*range, static_cast<size_t>(state.range(0)));
        SampleMatrix matrix(kEnvelopeCurves, grid.size());
        std::vector<std::span<const double>> samples;
        samples.reserve(kEnvelopeCurves);
        for (int i = 0; i < kEnvelopeCurves; ++i) {
            const auto row = static_cast<size_t>(i);
            SampleOnGrid(ForwardPart(load(i).curve), grid, matrix.Row(row));
            samples.push_back(matrix.Row(row));
        }
        const std::vector<EnvelopePoint> envelope = ComputeEnvelope(grid, samples);
        std::vector<std::optional<double>> distances;
        distances.reserve(samples.size());
        for (std::span<const double> sample : samples)
            distances.push_back(DistanceFromMedian(sample, envelope));
        std::vector<size_t> ranking = RankByDistance(distances);
        benchmark::DoNotOptimize(ranking);
    }
    state.SetItemsProcessed(state.iterations() * kEnvelopeCurves);
}

BENCHMARK(BM_ScalarSectionsLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsOnWholeLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CurvesLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurvesLoadKept)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnvelopeAndRanking)->Arg(200)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
