// The archive search over a generated archive of 20 000 protocols with realistic curve rows,
// side by side in one run with what a user would do by hand (grep -l over the same files) and
// with the input limit (reading every byte of every file). The counters show how many bytes
// each reads. The archive is written once into the temporary folder and reused by later runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_generator.h"
#include "selection/archive_search.h"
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
        if (state.range(0) != 0) {
            state.PauseTiming();
            DropArchiveFromCache();
            state.ResumeTiming();
        }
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

// By hand: grep -rl for NIO protocols over the same archive (the program, no shell).
void BM_GrepL(benchmark::State& state) {
    const std::string dir = ArchiveDir();
    std::vector<std::string> args = {"grep", "-rlE", "--include=*.txt", "^Result=[1-9]", dir};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        if (state.range(0) != 0) {
            state.PauseTiming();
            DropArchiveFromCache();
            state.ResumeTiming();
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            state.SkipWithError("grep cannot be started");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // grep -l stops reading a file at its first match; NIO files match in BASIC, the others
    // are read to their end.
    state.counters["files"] = static_cast<double>(scopra::CollectCandidates(AllDates()).size());
}
BENCHMARK(BM_GrepL)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The input limit: the same walk, then every byte of every candidate.
void BM_ReadEveryByte(benchmark::State& state) {
    const scopra::SearchCriteria criteria = AllDates();
    std::vector<char> buffer(64 * 1024);
    size_t bytes = 0;
    size_t files = 0;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            state.PauseTiming();
            DropArchiveFromCache();
            state.ResumeTiming();
        }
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

BENCHMARK_MAIN();
