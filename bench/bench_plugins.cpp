// Exporting 1000 protocols of 8000 points through each plug-in library (loaded with dlopen
// and called through its entry point, as the host does), side by side with copying the same
// files: std::filesystem::copy_file alone, and copy_file followed by fsync, which is what
// the plug-ins' crash-safe writing adds on top of copying.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <scopra/plugin_contract.h>
#include "row_encoder.h"

namespace {

namespace fs = std::filesystem;
using scopra::archive::RawSample;

constexpr int kProtocols = 1000;
constexpr int kPoints = 8000;

// Generates one protocol text. The seed shifts the noise start and sets Index, so each of the 1000
// files differs. The curve shape matches the display fixture's, but here x starts at 0 and y is
// force·2000 rather than a fraction of the encoding limits.
std::string ProtocolText(int seed) {
    const scopra::archive::RawLimits l = scopra::archive::EncodingLimits(1);
    std::vector<RawSample> samples;
    samples.reserve(kPoints);
    unsigned noise = 12345u + static_cast<unsigned>(seed);
    for (int i = 0; i < kPoints; ++i) {
        double t = static_cast<double>(i) / (kPoints - 1);
        double force = std::tanh(6.0 * t) * 0.8 + 0.1 * t;
        noise = noise * 1103515245u + 12345u;
        double jitter = static_cast<double>((noise >> 16) % 21) - 10.0;
        auto x = static_cast<int32_t>(t * l.xMax * 0.95);
        // y stays within about -10..1810 before the clamp, because force tops out near 0.9 and is
        // multiplied by 2000.
        auto y = static_cast<int32_t>(force * 2000 + jitter);
        samples.push_back({x, std::clamp(y, l.yMin, l.yMax)});
    }
    std::string text =
        "[BASIC]\r\nResult=0\r\nErrorcode=0\r\nTime=800000000\r\nComponent=Welle\r\n"
        "Batch=42\r\nIndex=" +
        std::to_string(seed) +
        "\r\nProgram=3\r\nDevice=4711\r\nCaption=Station 1\r\n"
        "Zoom=0 100 0 5000\r\nCurve=95 4500 95 4500 0 0 90 4510\r\nUnitX=mm\r\nUnitY=N\r\n"
        "[WINDOW]\r\nWindow1=1 10 20 100 400 0 1 0\r\n"
        "Result1=1 0 10 150 20 380 10 150 20 380 0\r\n"
        "[CHART]\r\nParam=0 0 0.01 0.5 0 0 8000 x 0 8000 1\r\n";
    // Encoding 1 here must match the EncodingLimits(1) used for the samples above.
    std::vector<std::string> rows = scopra::archive::EncodeRows(samples, 1);
    for (size_t i = 0; i < rows.size(); ++i)
        text += "Row" + std::to_string(i + 1) + "=" + rows[i] + "\r\n";
    // The text ends with a [SECURITY] section holding a Checksum entry, after the Row lines.
    return text + "[SECURITY]\r\nChecksum=123456\r\n";
}

// The generated protocols (written once per run) and a working folder for each benchmark.
struct Corpus {
    fs::path root;
    std::vector<fs::path> originals;

    // Writes all kProtocols files on construction. The benchmarks call TheCorpus() before their
    // timed loops, so generation is never timed.
    Corpus() {
        root = fs::temp_directory_path() / ("scopra-bench-plugins-" + std::to_string(::getpid()));
        fs::create_directories(root / "originals");
        for (int i = 0; i < kProtocols; ++i) {
            fs::path path = root / "originals" / ("protocol" + std::to_string(i) + ".txt");
            std::ofstream(path, std::ios::binary) << ProtocolText(i);
            originals.push_back(path);
        }
    }
    // The error_code overload keeps remove_all from throwing while statics are destroyed at exit.
    ~Corpus() {
        std::error_code error;
        fs::remove_all(root, error);
    }
    // Copies of the originals in `name`, ready to be exported.
    std::vector<std::string> Working(const std::string& name) const {
        fs::create_directories(root / name);
        std::vector<std::string> paths;
        for (const fs::path& original : originals) {
            fs::path copy = root / name / original.filename();
            fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
            paths.push_back(copy.string());
        }
        return paths;
    }
};

// The function-local static builds the corpus on first use and removes its folder at process exit.
const Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

// The plug-ins of the program folder: build/program/Plug-In beside build/bench.
void* LoadPlugin(const char* file) {
    // Reading /proc/self/exe is Linux-specific. Two parent_path calls step from the executable to
    // the folder above its own folder.
    fs::path folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here rather than
    // mid-benchmark. RTLD_LOCAL keeps each plug-in's symbols out of the global namespace.
    return dlopen((folder / "program" / "Plug-In" / file).c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Bytes processed are the summed size of the originals times the iteration count. For example, 5
// iterations report 5 × the total size.
void SetBytes(benchmark::State& state) {
    uintmax_t bytes = 0;
    for (const fs::path& path : TheCorpus().originals)
        bytes += fs::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["protocols"] = kProtocols;
}

void BM_CopyFiles(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    fs::create_directories(corpus.root / "copies");
    for (auto _ : state) {
        for (const fs::path& original : corpus.originals)
            fs::copy_file(original, corpus.root / "copies" / original.filename(),
                          fs::copy_options::overwrite_existing);
    }
    SetBytes(state);
}

// Same as BM_CopyFiles, but each copy is reopened and fsynced before the next file, which adds the
// cost of forcing its data to storage.
void BM_CopyFilesDurably(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    fs::create_directories(corpus.root / "durable");
    for (auto _ : state) {
        for (const fs::path& original : corpus.originals) {
            fs::path copy = corpus.root / "durable" / original.filename();
            fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
            int fd = ::open(copy.c_str(), O_RDONLY);
            ::fsync(fd);
            ::close(fd);
        }
    }
    SetBytes(state);
}

void BM_ExcelExport(benchmark::State& state) {
    // The copies are made once, before timing starts, so every iteration exports the same files.
    std::vector<std::string> protocols = TheCorpus().Working("excel");
    void* library = LoadPlugin("Excel.dcp");
    if (library == nullptr) {
        state.SkipWithError("Excel.dcp cannot be loaded");
        return;
    }
    auto exportEntry =
        reinterpret_cast<scopra::TarvexExportFunction>(dlsym(library, scopra::kTarvexExportName));
    for (auto _ : state) {
        for (const std::string& protocol : protocols)
            exportEntry(protocol.c_str());
    }
    dlclose(library);
    SetBytes(state);
}

void BM_IntegralExport(benchmark::State& state) {
    void* library = LoadPlugin("Integral.so");
    if (library == nullptr) {
        state.SkipWithError("Integral.so cannot be loaded");
        return;
    }
    auto exportEx = reinterpret_cast<scopra::TarvexExportExFunction>(
        dlsym(library, scopra::kTarvexExportExName));
    for (auto _ : state) {
        // Every run judges the protocols as they came from the device.
        state.PauseTiming();
        // Integral writes into its protocols, so each iteration gets fresh copies while the timer
        // is paused.
        std::vector<std::string> protocols = TheCorpus().Working("integral");
        state.ResumeTiming();
        for (const std::string& protocol : protocols)
            exportEx(protocol.c_str(), nullptr, 0);
    }
    dlclose(library);
    SetBytes(state);
}

// A fixed iteration count keeps every benchmark to five passes over the 1000 files, whatever its
// speed.
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopyFilesDurably)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExcelExport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IntegralExport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
