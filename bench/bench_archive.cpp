// The archive index beside the walk, in one run, over a generated archive (20 000 protocols
// by default; SCOPRA_BENCH_ARCHIVE=200000 for the large comparison): building the index
// against the walk that reads the same heads, a full search and a one-component search
// through a fresh index against the walk, and the update after one new day folder
// (SCOPRA_BENCH_DAY protocols, default 1000). With a PostgreSQL server
// (SCOPRA_BENCH_POSTGRES or SCOPRA_TEST_POSTGRES, a connection string to an empty database;
// scripts/with-postgres.sh sets the latter) the same for PostgreSQL beside SQLite.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/index_location.h"
#include "archive/index_update.h"
#include "archive/indexed_search.h"
#include "archive_generator.h"
#include "selection/candidates.h"

namespace {

namespace fs = std::filesystem;

// Gives the variable's value only when atoi reads it as a positive number; unset, empty, zero,
// negative or non-numeric text such as "abc" all give the fallback.
int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Set during static initialisation, before main, so both sizes stay fixed for the whole run; the
// protocol count also names the cached archive folder and the SQLite file.
const int kProtocols = EnvNumber("SCOPRA_BENCH_ARCHIVE", 20000);
const int kDayProtocols = EnvNumber("SCOPRA_BENCH_DAY", 1000);

// Returns the first non-empty one of the two variables, the bench one first; an empty result means
// only SQLite is registered in main.
std::string Postgres() {
    for (const char* name : {"SCOPRA_BENCH_POSTGRES", "SCOPRA_TEST_POSTGRES"}) {
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0')
            return value;
    }
    return {};
}

// Folder and file times an hour back, so that the index keeps them as fresh.
void Age(const std::string& root) {
    timespec back{};
    ::clock_gettime(CLOCK_REALTIME, &back);
    // Moves the wall-clock time back 3600 seconds and uses it for both the access and the
    // modification time of each entry below the root; AT_SYMLINK_NOFOLLOW changes a link itself,
    // not its target.
    back.tv_sec -= 3600;
    const timespec times[2] = {back, back};
    for (const auto& entry : fs::recursive_directory_iterator(root))
        ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
}

const std::string& ArchiveDir() {
    // The archive is written at most once per size and kept in the temporary folder between runs;
    // the .complete stamp is written only after the writing and the ageing have finished, so a run
    // stopped halfway leaves no stamp and the next run deletes the folder and writes it again.
    static const std::string dir = [] {
        const fs::path path =
            fs::temp_directory_path() / ("scopra-bench-archive-" + std::to_string(kProtocols));
        const fs::path stamp = path / ".complete";
        if (!fs::exists(stamp)) {
            fs::remove_all(path);
            scopra::archive::ArchiveOptions options;
            options.count = kProtocols;
            options.seed = 21;
            options.years = 3;
            std::string error;
            std::fprintf(stderr, "writing %d protocols to %s ...\n", kProtocols, path.c_str());
            // Every benchmark reads this archive, so a failed write ends the process with status
            // 1.
            if (!scopra::archive::WriteArchive(options, path.string(), "", &error)) {
                std::fprintf(stderr, "cannot write the archive: %s\n", error.c_str());
                std::exit(1);
            }
            Age(path.string());
            std::ofstream(stamp) << "ok\n";
        }
        // The trailing slash matters: AddDay's day path and the removal in BM_UpdateOneDay append
        // "2099/0101" and "2099" straight to this string.
        return path.string() + "/";
    }();
    return dir;
}

// Only the data directory is set, so no component, date or verdict filter narrows the search.
scopra::SearchCriteria AllDates() {
    scopra::SearchCriteria criteria;
    criteria.dataDirectory = ArchiveDir();
    return criteria;
}

// One component over a quarter of a year, NIO only: what a user asks most.
scopra::SearchCriteria OneComponent() {
    scopra::SearchCriteria criteria = AllDates();
    const std::vector<std::string> candidates = scopra::CollectCandidates(criteria);
    // Takes the middle candidate and cuts out the name of its parent folder, the text between its
    // last two slashes: for a/b/c/d.txt the pattern is "c"; at() throws when there are no
    // candidates.
    const std::string& some = candidates.at(candidates.size() / 2);
    const size_t end = some.rfind('/');
    const size_t start = some.rfind('/', end - 1) + 1;
    criteria.componentPattern = some.substr(start, end - start);
    criteria.dates = {scopra::DateMode::DateWindow, {2024, 1, 1}, {2024, 3, 31}};
    criteria.result = scopra::ResultFilter::OnlyNio;
    return criteria;
}

// Kept next to the archive folder and named by the protocol count, so archives of different sizes
// have separate index files.
std::string SqliteFile() {
    return (fs::temp_directory_path() /
            ("scopra-bench-archive-" + std::to_string(kProtocols) + ".sqlite"))
        .string();
}

scopra::IndexLocation Location(bool postgres) {
    return postgres ? scopra::ParseIndexLocation(Postgres())
                    : scopra::IndexLocation{scopra::IndexLocation::Kind::Sqlite, SqliteFile()};
}

// For SQLite, removing the database file with its -wal and -shm companions leaves an empty index;
// the PostgreSQL database is given from outside, so it is emptied by removing each day folder in
// one transaction.
void Clear(bool postgres) {
    if (!postgres) {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(SqliteFile() + suffix);
        return;
    }
    auto store = scopra::OpenIndex(Location(true), scopra::IndexAccess::Write);
    store->Begin();
    for (const scopra::DayFolderRow& day : store->DayFolders())
        store->RemoveDayFolder(day.id);
    store->Commit();
}

// The index of the archive, built once per back end.
scopra::IndexStore& Built(bool postgres) {
    // Slot 0 holds the SQLite store, slot 1 the PostgreSQL one, each kept open for later
    // benchmarks; a store that already counts protocols, for instance from an earlier run, is used
    // as it is, otherwise it is filled from the archive once.
    static std::unique_ptr<scopra::IndexStore> stores[2];
    auto& store = stores[postgres ? 1 : 0];
    if (!store) {
        store = scopra::OpenIndex(Location(postgres), scopra::IndexAccess::Write);
        if (store->ProtocolCount() == 0)
            scopra::UpdateIndex(ArchiveDir(), *store);
    }
    return *store;
}

void BM_Walk(benchmark::State& state, scopra::SearchCriteria (*criteria)()) {
    // The criteria are built before the timed loop, so collecting candidates in OneComponent is
    // not measured; the found counter holds the last iteration's count, to compare with the
    // indexed runs.
    const scopra::SearchCriteria asked = criteria();
    size_t found = 0;
    for (auto _ : state)
        found = scopra::SearchArchive(asked).found.size();
    state.counters["found"] = static_cast<double>(found);
}

void BM_Indexed(benchmark::State& state, bool postgres, scopra::SearchCriteria (*criteria)()) {
    const scopra::SearchCriteria asked = criteria();
    // Getting the built store happens before timing starts, so a first build is not counted;
    // folders_from_files reports how many folders the indexed search read from files rather than
    // from the index.
    scopra::IndexStore& store = Built(postgres);
    scopra::SearchOutcome outcome;
    for (auto _ : state)
        outcome = scopra::SearchWithIndex(asked, store);
    state.counters["found"] = static_cast<double>(outcome.found.size());
    state.counters["folders_from_files"] = static_cast<double>(outcome.foldersFromFiles);
}

void BM_Build(benchmark::State& state, bool postgres) {
    scopra::UpdateReport report;
    for (auto _ : state) {
        // Each iteration begins from an empty index, emptied with the timer paused, so the timed
        // part is opening the store plus a full UpdateIndex; file_bytes is reported only for
        // SQLite, where the index is one file.
        state.PauseTiming();
        Clear(postgres);
        state.ResumeTiming();
        auto store = scopra::OpenIndex(Location(postgres), scopra::IndexAccess::Write);
        report = scopra::UpdateIndex(ArchiveDir(), *store);
    }
    state.counters["files"] = static_cast<double>(report.filesRead);
    state.counters["bytes_read"] = static_cast<double>(report.bytesRead);
    if (!postgres)
        state.counters["file_bytes"] = static_cast<double>(fs::file_size(SqliteFile()));
}

// A new day folder: copies of the archive's first protocols.
void AddDay(const std::string& day) {
    const std::vector<std::string> candidates = scopra::CollectCandidates(AllDates());
    // Copies up to kDayProtocols protocols, or all of them on a smaller archive, spread over five
    // component folders by i % 5 and renamed with numbers from 100000 upward so that copies of one
    // name do not collide.
    for (int i = 0; i < kDayProtocols && i < static_cast<int>(candidates.size()); ++i) {
        const fs::path folder = day + "/Part " + std::to_string(i % 5);
        fs::create_directories(folder);
        fs::copy_file(candidates[static_cast<size_t>(i)],
                      folder / ("N~" + std::to_string(100000 + i) + ".txt"));
    }
}

void BM_UpdateOneDay(benchmark::State& state, bool postgres) {
    scopra::IndexStore& store = Built(postgres);
    const std::string day = ArchiveDir() + "2099/0101";
    scopra::UpdateReport report;
    for (auto _ : state) {
        state.PauseTiming();
        AddDay(day);
        state.ResumeTiming();
        // Only this update is timed; the new day is then removed and the index updated again with
        // the timer paused, so every iteration starts from the same index and the shared store is
        // left as Built made it.
        report = scopra::UpdateIndex(ArchiveDir(), store);
        state.PauseTiming();
        fs::remove_all(ArchiveDir() + "2099");
        scopra::UpdateIndex(ArchiveDir(), store);
        state.ResumeTiming();
    }
    state.counters["files_read"] = static_cast<double>(report.filesRead);
    state.counters["archive"] = static_cast<double>(kProtocols);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Benchmarks are registered at run time because the back-end list depends on the environment;
    // the two walks use no index and so are registered once, ahead of the loop.
    std::vector<bool> backEnds = {false};
    if (!Postgres().empty())
        backEnds.push_back(true);
    benchmark::RegisterBenchmark("Walk/AllDates", BM_Walk, AllDates)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Walk/OneComponent", BM_Walk, OneComponent)
        ->Unit(benchmark::kMillisecond);
    for (bool postgres : backEnds) {
        const std::string name = postgres ? "PostgreSQL" : "SQLite";
        // Build fills a whole index, so it runs one iteration; UpdateOneDay runs three.
        benchmark::RegisterBenchmark((name + "/Build").c_str(), BM_Build, postgres)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((name + "/AllDates").c_str(), BM_Indexed, postgres, AllDates)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/OneComponent").c_str(), BM_Indexed, postgres,
                                     OneComponent)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/UpdateOneDay").c_str(), BM_UpdateOneDay, postgres)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
