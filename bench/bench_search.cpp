// The archive search over a generated archive of 20 000 protocols with realistic curve rows,
// side by side in one run with what a user would do by hand (grep -l over the same files, or
// rg -l where it is installed) and with the input limit (reading every byte of every file).
// The counters show how many bytes each reads. The archive is written once into the temporary
// folder and reused by later runs. Also the summary of a file whose "[" line has no end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_generator.h"
#include "selection/archive_search.h"
#include "selection/basic_summary.h"
#include "selection/candidates.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kProtocols = 20000;

const std::string& ArchiveDir() {
    static const std::string dir = [] {
        const fs::path path =
            fs::temp_directory_path() / ("scopra-bench-search-" + std::to_string(kProtocols));
        const fs::path stamp = path / ".complete";
        if (!fs::exists(stamp)) {
            fs::remove_all(path);
            scopra::archive::ArchiveOptions options;
            options.count = kProtocols;
            options.seed = 20000;
            options.years = 3;
            std::string error;
            std::fprintf(stderr, "writing %d protocols to %s ...\n", kProtocols, path.c_str());
            if (!scopra::archive::WriteArchive(options, path.string(), "", &error)) {
                std::fprintf(stderr, "cannot write the archive: %s\n", error.c_str());
                std::exit(1);
            }
            std::ofstream(stamp) << "ok\n";
        }
        return path.string() + "/";
    }();
    return dir;
}

scopra::SearchCriteria AllDates() {
    scopra::SearchCriteria criteria;
    criteria.dataDirectory = ArchiveDir();
    return criteria;
}

size_t ArchiveBytes() {
    static const size_t bytes = [] {
        size_t total = 0;
        for (const std::string& path : scopra::CollectCandidates(AllDates()))
            total += fs::file_size(path);
        return total;
    }();
    return bytes;
}

// Drops the archive's file contents from the page cache (clean pages of files we may read),
// so that the next pass reads from the storage as a search over a large archive does.
void DropArchiveFromCache() {
    for (const std::string& path : scopra::CollectCandidates(AllDates())) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// Before a timed pass: with the argument 1 ("cold") the archive leaves the page cache first,
// outside the timing.
void StartPass(benchmark::State& state) {
    if (state.range(0) != 0) {
        state.PauseTiming();
        DropArchiveFromCache();
        state.ResumeTiming();
    }
}

void SetBytesCounters(benchmark::State& state, size_t files, size_t bytesRead) {
    state.counters["files"] = static_cast<double>(files);
    state.counters["bytes_read"] = static_cast<double>(bytesRead);
    state.counters["share_of_bytes"] =
        static_cast<double>(bytesRead) / static_cast<double>(ArchiveBytes());
}

// The engine: walk, BASIC of every candidate, filters (all dates, every result). With the
// argument 1 every pass starts with the files' contents out of the page cache.
void BM_SearchAllDates(benchmark::State& state) {
    const scopra::SearchCriteria criteria = AllDates();
    scopra::SearchOutcome outcome;
    for (auto _ : state) {
        StartPass(state);
        outcome = scopra::SearchArchive(criteria);
        benchmark::DoNotOptimize(outcome.found.data());
    }
    SetBytesCounters(state, outcome.read, outcome.bytesRead);
    state.counters["found"] = static_cast<double>(outcome.found.size());
}
BENCHMARK(BM_SearchAllDates)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cold")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The walk alone: the directory listings that gather the candidates.
void BM_CollectCandidates(benchmark::State& state) {
    const scopra::SearchCriteria criteria = AllDates();
    size_t count = 0;
    for (auto _ : state) {
        std::vector<std::string> candidates = scopra::CollectCandidates(criteria);
        count = candidates.size();
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["files"] = static_cast<double>(count);
}
BENCHMARK(BM_CollectCandidates)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs a program (found on PATH, no shell) with its output thrown away; false when it cannot
// be started.
bool RunQuietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// By hand: grep -rl for NIO protocols over the same archive (the program, no shell).
void BM_GrepL(benchmark::State& state) {
    const std::string dir = ArchiveDir();
    for (auto _ : state) {
        StartPass(state);
        if (!RunQuietly({"grep", "-rlE", "--include=*.txt", "^Result=[1-9]", dir})) {
            state.SkipWithError("grep cannot be started");
            return;
        }
    }
    // grep -l stops reading a file at its first match; NIO files match in BASIC, the others
    // are read to their end.
    state.counters["files"] = static_cast<double>(scopra::CollectCandidates(AllDates()).size());
}
BENCHMARK(BM_GrepL)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The quickest way by hand to list the protocols that hold one key: ripgrep where it is
// installed, else grep (both stop reading a file at its first match, here in BASIC).
void BM_ListFilesWithOneKey(benchmark::State& state) {
    static const bool ripgrep = OnPath("rg");
    state.SetLabel(ripgrep ? "rg -l" : "grep -rl (no rg)");
    const std::string dir = ArchiveDir();
    for (auto _ : state) {
        StartPass(state);
        const bool ran = ripgrep ? RunQuietly({"rg", "-l", "--glob", "*.txt", "Time=", dir})
                                 : RunQuietly({"grep", "-rl", "--include=*.txt", "Time=", dir});
        if (!ran) {
            state.SkipWithError("the search program cannot be started");
            return;
        }
    }
}
BENCHMARK(BM_ListFilesWithOneKey)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cold")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One component: the engine walks only that component's folders, grep reads every file.
constexpr const char* kComponent = "Welle-12";

void BM_SearchOneComponent(benchmark::State& state) {
    scopra::SearchCriteria criteria = AllDates();
    criteria.componentPattern = kComponent;
    scopra::SearchOutcome outcome;
    for (auto _ : state) {
        outcome = scopra::SearchArchive(criteria);
        benchmark::DoNotOptimize(outcome.found.data());
    }
    state.counters["found"] = static_cast<double>(outcome.found.size());
}
BENCHMARK(BM_SearchOneComponent)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GrepOneComponent(benchmark::State& state) {
    const std::string dir = ArchiveDir();
    for (auto _ : state) {
        if (!RunQuietly(
                {"grep", "-rl", "--include=*.txt", std::string("Component=") + kComponent, dir})) {
            state.SkipWithError("grep cannot be started");
            return;
        }
    }
}
BENCHMARK(BM_GrepOneComponent)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A file whose line starting with "[" has no end (100 MB, sparse): the summary stops at its
// read limit, side by side with reading that many bytes.
const std::string& EndlessLinePath() {
    static const std::string path = [] {
        const fs::path file = fs::temp_directory_path() /
                              ("scopra-bench-endless-line-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(file, std::ios::binary) << "[BASIC]\r\nTime=5\r\n[";
        fs::resize_file(file, 100u * 1024 * 1024);
        return file.string();
    }();
    return path;
}

void BM_SummaryOfLineWithoutEnd(benchmark::State& state) {
    size_t bytesRead = 0;
    for (auto _ : state) {
        bytesRead = 0;
        auto summary = scopra::ReadProtocolSummary(EndlessLinePath(), &bytesRead);
        benchmark::DoNotOptimize(summary);
    }
    state.counters["bytes_read"] = static_cast<double>(bytesRead);
}
BENCHMARK(BM_SummaryOfLineWithoutEnd)->Unit(benchmark::kMillisecond);

void BM_ReadTheSummaryLimit(benchmark::State& state) {
    std::vector<char> buffer(scopra::kSummaryReadLimit);
    for (auto _ : state) {
        const int fd = ::open(EndlessLinePath().c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_ReadTheSummaryLimit)->Unit(benchmark::kMillisecond);

// The input limit: the same walk, then every byte of every candidate.
void BM_ReadEveryByte(benchmark::State& state) {
    const scopra::SearchCriteria criteria = AllDates();
    std::vector<char> buffer(64 * 1024);
    size_t bytes = 0;
    size_t files = 0;
    for (auto _ : state) {
        StartPass(state);
        bytes = 0;
        const std::vector<std::string> candidates = scopra::CollectCandidates(criteria);
        files = candidates.size();
        for (const std::string& path : candidates) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            ssize_t got = 0;
            while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
                bytes += static_cast<size_t>(got);
            ::close(fd);
        }
        benchmark::DoNotOptimize(bytes);
    }
    SetBytesCounters(state, files, bytes);
}
BENCHMARK(BM_ReadEveryByte)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cold")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The floor of the engine's reading: the same walk, then the first kilobyte of each file.
void BM_ReadFirstKilobyte(benchmark::State& state) {
    const scopra::SearchCriteria criteria = AllDates();
    std::vector<char> buffer(1024);
    size_t bytes = 0;
    size_t files = 0;
    for (auto _ : state) {
        bytes = 0;
        const std::vector<std::string> candidates = scopra::CollectCandidates(criteria);
        files = candidates.size();
        for (const std::string& path : candidates) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got > 0)
                bytes += static_cast<size_t>(got);
            ::close(fd);
        }
        benchmark::DoNotOptimize(bytes);
    }
    SetBytesCounters(state, files, bytes);
}
BENCHMARK(BM_ReadFirstKilobyte)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove(EndlessLinePath());
    return 0;
}
