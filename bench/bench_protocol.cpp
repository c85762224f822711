// LoadProtocol of an 8000-point protocol in each row encoding, side by side with two
// baselines on the same file: reading its bytes, and reading plus splitting into lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/checksum.h"
#include "protocol/load_protocol.h"
#include "row_encoder.h"
#include "util/file_io.h"

namespace {

namespace fs = std::filesystem;
using scopra::archive::RawSample;

constexpr int kPoints = 8000;

// A press-fit curve in raw converter values: the force rises over the displacement, bends at
// a knee and levels off to a plateau, with a little noise.
std::vector<RawSample> PressFitCurve(int encoding) {
    const scopra::archive::RawLimits l = scopra::archive::EncodingLimits(encoding);
    std::vector<RawSample> samples;
    samples.reserve(kPoints);
    unsigned noise = 12345;
    for (int i = 0; i < kPoints; ++i) {
        double t = static_cast<double>(i) / (kPoints - 1);
        double force = std::tanh(6.0 * t) * 0.8 + 0.1 * t;
        noise = noise * 1103515245u + 12345u;
        double jitter = static_cast<double>((noise >> 16) % 21) - 10.0;
        auto x = static_cast<int32_t>(l.xMin * 0.1 + t * l.xMax * 0.95);
        auto y = static_cast<int32_t>(l.yMin * 0.05 + force * l.yMax * 0.9 + jitter);
        samples.push_back({x, std::clamp(y, l.yMin, l.yMax)});
    }
    return samples;
}

std::string ProtocolText(int encoding) {
    std::string sections =
        "[BASIC]\r\nResult=0\r\nErrorcode=0\r\nTime=1388534400\r\nComponent=Welle\r\n"
        "Batch=42\r\nIndex=000123\r\nProgram=3\r\nDevice=4711\r\nCaption=Station 1\r\n"
        "Zoom=0 100 0 5000\r\nCurve=95 4500 95 4500 0 0 90 4510\r\nUnitX=mm\r\nUnitY=N\r\n"
        "[WINDOW]\r\nWindow1=1 10 20 100 400 0 1 0\r\n"
        "Result1=1 0 10 150 20 380 10 150 20 380 0\r\n"
        "[CHART]\r\nParam=0 0 0.01 0.5 0 0 8000 x 0 8000 " +
        std::to_string(encoding) + "\r\n";
    std::vector<std::string> rows = scopra::archive::EncodeRows(PressFitCurve(encoding), encoding);
    for (size_t i = 0; i < rows.size(); ++i)
        sections += "Row" + std::to_string(i + 1) + "=" + rows[i] + "\r\n";
    uint32_t crc = scopra::ProtocolChecksum(scopra::ProtocolIni::FromBytes(sections));
    return sections + "[SECURITY]\r\nChecksum=" + std::to_string(static_cast<int32_t>(crc)) +
           "\r\n";
}

// One protocol file per encoding, written once for the whole run.
const std::string& ProtocolPath(int encoding) {
    static std::vector<std::string> paths = [] {
        fs::path dir =
            fs::temp_directory_path() / ("scopra-bench-protocol-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::vector<std::string> result;
        for (int e = 1; e <= 4; ++e) {
            fs::path path = dir / ("encoding" + std::to_string(e) + ".txt");
            std::ofstream(path, std::ios::binary) << ProtocolText(e);
            result.push_back(path.string());
        }
        return result;
    }();
    return paths[static_cast<size_t>(encoding - 1)];
}

void BM_ReadBytes(benchmark::State& state) {
    const std::string& path = ProtocolPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bytes = scopra::ReadFileBytes(path);
        benchmark::DoNotOptimize(bytes);
    }
}

// The baseline that LoadProtocol is held against: the file's bytes split into lines.
size_t ReadAndSplitLines(const std::string& path) {
    auto bytes = scopra::ReadFileBytes(path);
    std::vector<std::string_view> lines;
    std::string_view text = *bytes;
    while (!text.empty()) {
        size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
        if (text.starts_with("\r\n"))
            text.remove_prefix(2);
        else if (!text.empty())
            text.remove_prefix(1);
    }
    benchmark::DoNotOptimize(lines.data());
    return lines.size();
}

void BM_ReadAndSplitLines(benchmark::State& state) {
    const std::string& path = ProtocolPath(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndSplitLines(path));
}

void BM_LoadProtocol(benchmark::State& state) {
    const std::string& path = ProtocolPath(static_cast<int>(state.range(0)));
    size_t points = 0;
    for (auto _ : state) {
        scopra::MeasurementProtocol protocol = scopra::LoadProtocol(path);
        points = protocol.curve.size();
        benchmark::DoNotOptimize(protocol);
    }
    if (points != kPoints)
        state.SkipWithError("the curve did not read back completely");
}

// LoadProtocol and its baseline in turn within each iteration, so that both meet the same
// machine load; the counter x_split is the fastest load over the fastest split (the figure
// to hold within 3).
void BM_LoadProtocolOverSplit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& path = ProtocolPath(static_cast<int>(state.range(0)));
    auto fastestSplit = Clock::duration::max();
    auto fastestLoad = Clock::duration::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAndSplitLines(path));
        const auto split = Clock::now();
        scopra::MeasurementProtocol protocol = scopra::LoadProtocol(path);
        benchmark::DoNotOptimize(protocol.curve.data());
        const auto loaded = Clock::now();
        fastestSplit = std::min(fastestSplit, split - start);
        fastestLoad = std::min(fastestLoad, loaded - split);
    }
    state.counters["x_split"] = std::chrono::duration<double>(fastestLoad).count() /
                                std::chrono::duration<double>(fastestSplit).count();
    state.counters["load_us"] = std::chrono::duration<double, std::micro>(fastestLoad).count();
    state.counters["split_us"] = std::chrono::duration<double, std::micro>(fastestSplit).count();
}

void Encodings(benchmark::internal::Benchmark* b) {
    b->ArgName("encoding")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ReadBytes)->Apply(Encodings);
BENCHMARK(BM_ReadAndSplitLines)->Apply(Encodings);
BENCHMARK(BM_LoadProtocol)->Apply(Encodings);
BENCHMARK(BM_LoadProtocolOverSplit)->Apply(Encodings);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The protocol files of this run.
    fs::remove_all(fs::path(ProtocolPath(1)).parent_path());
    return 0;
}
