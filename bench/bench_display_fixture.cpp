/*
 * Writes three protocol text files with the same generated press-fit curve into one temporary
 * folder per process and hands out their paths. PressFitCurve makes the samples, ProtocolText
 * wraps them with fixed header and window sections and appends them as Row lines, and
 * WriteProtocol writes the text to disk. Each public getter holds its path in a function-local
 * static, so its file is written on the first call only and later calls return the cached string.
 * RemoveBenchProtocol deletes the whole folder, so it belongs after the last benchmark that reads
 * these files.
 */
#include "bench_display_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "row_encoder.h"

namespace scopra::bench {

namespace {

namespace fs = std::filesystem;
// One encoding number feeds both EncodingLimits and EncodeRows, so the samples are scaled to
// exactly the range the rows can encode.
constexpr int kEncoding = 1;

// t runs from 0 to 1 over kBenchPoints samples. Force rises steeply and then flattens: at t = 0 it
// is 0, and at t = 1 it is tanh(6)·0.8 + 0.1, about 0.9.
std::vector<archive::RawSample> PressFitCurve() {
    const archive::RawLimits l = archive::EncodingLimits(kEncoding);
    std::vector<archive::RawSample> samples;
    // A fixed seed makes every run write byte-identical files, so timings compare across runs.
    unsigned noise = 12345;
    for (int i = 0; i < kBenchPoints; ++i) {
        const double t = static_cast<double>(i) / (kBenchPoints - 1);
        const double force = std::tanh(6.0 * t) * 0.8 + 0.1 * t;
        // This is a linear congruential step. Unsigned arithmetic wraps modulo 2^32, so the
        // overflow is well defined.
        noise = noise * 1103515245u + 12345u;
        // (noise >> 16) % 21 lies in 0..20, so jitter lies in -10..+10 raw units.
        const double jitter = static_cast<double>((noise >> 16) % 21) - 10.0;
        const auto x = static_cast<int32_t>(l.xMin * 0.1 + t * l.xMax * 0.95);
        const auto y = static_cast<int32_t>(l.yMin * 0.05 + force * l.yMax * 0.9 + jitter);
        // The clamp keeps y inside the encoding's range when the jitter pushes it past the limits.
        samples.push_back({x, std::clamp(y, l.yMin, l.yMax)});
    }
    return samples;
}

fs::path Folder() {
    // The process id in the name keeps concurrent benchmark runs from sharing or deleting each
    // other's files.
    return fs::temp_directory_path() / ("scopra-bench-display-" + std::to_string(::getpid()));
}

std::string ProtocolText(const char* zoom, const char* result) {
    std::string text =
        "[BASIC]\r\nResult=" + std::string(result) +
        "\r\nErrorcode=0\r\nTime=1388534400\r\nComponent=Welle\r\n"
        "Batch=42\r\nIndex=000123\r\nProgram=3\r\nDevice=4711\r\nCaption=Station 1\r\n"
        "Zoom=" +
        std::string(zoom) +
        "\r\nCurve=95 4500 95 4500 0 0 90 4510\r\nUnitX=mm\r\n"
        "UnitY=N\r\n[WINDOW]\r\nWindow1=1 10 20 100 400 0 1 0\r\n"
        "Result1=1 0 10 150 20 380 10 150 20 380 0\r\n"
        "Window2=3 100 200 0 0 0 0 0\r\nResult2=3 0 1 2 3 4 5 6 7 8 9\r\n"
        "[CHART]\r\nParam=0 0 0.01 0.5 0 0 8000 x 0 8000 1\r\n";
    // Row numbering starts at 1, so the first encoded row is written as "Row1=".
    const std::vector<std::string> rows = archive::EncodeRows(PressFitCurve(), kEncoding);
    for (size_t i = 0; i < rows.size(); ++i) {
        text += "Row" + std::to_string(i + 1) + "=" + rows[i] + "\r\n";
    }
    return text;
}

std::string WriteProtocol(const char* name, const char* zoom, const char* result = "0") {
    fs::create_directories(Folder());
    const fs::path file = Folder() / name;
    // Binary mode writes the "\r\n" line ends exactly as given, with no translation by the stream.
    std::ofstream(file, std::ios::binary) << ProtocolText(zoom, result);
    return file.string();
}

}  // namespace

const std::string& BenchProtocolPath() {
    // This zoom string differs from the one in BenchProtocolPathOtherZoom, so switching between
    // the two files changes the axes.
    static const std::string path = WriteProtocol("protocol.txt", "0 350 -1000 16000");
    return path;
}

const std::string& BenchProtocolPathOtherZoom() {
    static const std::string path = WriteProtocol("other-zoom.txt", "0 400 -2000 18000");
    return path;
}

const std::string& BenchProtocolPathSameZoom() {
    // This file keeps the zoom of BenchProtocolPath and changes only Result, so the axes stay the
    // same while the verdict differs.
    static const std::string path = WriteProtocol("same-zoom.txt", "0 350 -1000 16000", "1");
    return path;
}

void RemoveBenchProtocol() {
    fs::remove_all(Folder());
}

}  // namespace scopra::bench
