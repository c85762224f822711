// Queries over a large index generated straight into the database (no archive files): the
// rows of SCOPRA_BENCH_ROWS protocols (default 200 000; 10 000 000 for the figures in the
// README), 5 000 a day in five component folders. Measured, through the index alone: one
// component over a month with the NIO verdict, a serial number by its leading digits and by
// its trailing digits (the reversed-name index). The SQLite file is kept in the temporary
// folder and reused by later runs of the same size; with SCOPRA_BENCH_POSTGRES (or
// SCOPRA_TEST_POSTGRES) the same rows go into that database, side by side.
#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/index_location.h"
#include "archive/indexed_search.h"
#include "selection/calendar_day.h"
#include "selection/candidates.h"

namespace {

namespace fs = std::filesystem;

// Only a positive SCOPRA_BENCH_ROWS value counts; anything else gives 200000. The count names the
// SQLite file and is compared with the PostgreSQL store's protocol count.
const int64_t kRows = [] {
    const char* text = std::getenv("SCOPRA_BENCH_ROWS");
    return text != nullptr && std::atoll(text) > 0 ? std::atoll(text) : int64_t{200000};
}();
// 5000 rows a day over 5 component folders gives 1000 rows a folder; FillPostgres writes the same
// 5000, 5 and 1000 into its SQL, so the constants and that SQL must change together.
constexpr int64_t kPerDay = 5000;
constexpr int64_t kComponents = 5;

std::string Postgres() {
    for (const char* name : {"SCOPRA_BENCH_POSTGRES", "SCOPRA_TEST_POSTGRES"}) {
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0')
            return value;
    }
    return {};
}

std::string Serial(int64_t row) {
    char text[24];
    // Pads the row to nine digits: row 66666 gives "000066666"; the 24-byte buffer holds any long
    // long.
    std::snprintf(text, sizeof text, "%09lld", static_cast<long long>(row));
    return text;
}

scopra::CalendarDay DayOfRow(int64_t row) {
    // One day per 5000 rows from 2000-01-01: row 12345 falls on day 2, 2000-01-03.
    return scopra::AddDays({2000, 1, 1}, static_cast<int>(row / kPerDay));
}

// SQLite through the index's own writing, in transactions of a day.
void FillSqlite(scopra::IndexStore& store) {
    std::fprintf(stderr, "generating %lld index rows ...\n", static_cast<long long>(kRows));
    int64_t row = 0;
    while (row < kRows) {
        store.Begin();
        // The day folder name is split by position: its first four characters become the year, and
        // the four starting at the sixth character become the day.
        const std::string name = scopra::DayFolderName(DayOfRow(row));
        const int64_t day = store.AddDayFolder(name.substr(0, 4), name.substr(5, 4));
        store.SetDayFolderTime(day, 1);
        for (int64_t c = 0; c < kComponents && row < kRows; ++c) {
            const int64_t folder = store.AddComponentFolder(day, "Part " + std::to_string(c));
            store.SetComponentFolderState(folder, 1, false);
            // Both inner loops also check the row limit, so a last partial day stops early: with
            // 7500 rows the second day gets Part 0 and Part 1 full and Part 2 with 500 rows.
            for (int64_t i = 0; i < kPerDay / kComponents && row < kRows; ++i, ++row) {
                scopra::IndexedProtocol p;
                // The name is "B", the row divided by 1000, "~", the nine-digit serial and ".txt";
                // the row also fills the last field, as r fills inode in FillPostgres, so both
                // back ends hold the same values.
                p.file = {"B" + std::to_string(row / 1000) + "~" + Serial(row) + ".txt", 4000, 1,
                          row};
                p.time = static_cast<int32_t>(1000000000 + row * 10);
                // Rows 0, 14, 28 and so on get result 1: of 200000 rows that makes 14286.
                p.result = row % 14 == 0 ? 1 : 0;
                p.caption = "Station";
                store.PutProtocol(folder, p);
            }
        }
        store.Commit();
    }
}

// PostgreSQL by the server itself (the same rows), which is many times faster than a
// statement per row.
void FillPostgres() {
    std::fprintf(stderr, "generating %lld index rows in PostgreSQL ...\n",
                 static_cast<long long>(kRows));
    PGconn* conn = PQconnectdb(Postgres().c_str());
    const auto run = [&](const std::string& sql) {
        PGresult* result = PQexec(conn, sql.c_str());
        // A failing statement only prints the connection's error message; the fill goes on with
        // the next statement.
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "%s\n", PQerrorMessage(conn));
        PQclear(result);
    };
    // Days are rounded up: 7500 rows need 2 day folders.
    const std::string days = std::to_string((kRows + kPerDay - 1) / kPerDay);
    const std::string rows = std::to_string(kRows);
    // Emptying all five tables first lets a run of another size refill the database from scratch.
    run("TRUNCATE scopra_day_folder, scopra_component_folder, scopra_protocol,"
        " scopra_plugin_verdict, scopra_characteristic");
    // Day ids start at 0, and year and MMDD come from 2000-01-01 plus the id, the same days
    // DayOfRow gives.
    run("INSERT INTO scopra_day_folder(id, year, day, mtime) SELECT d,"
        " convert_to(to_char(date '2000-01-01' + d::int, 'YYYY'), 'UTF8'),"
        " convert_to(to_char(date '2000-01-01' + d::int, 'MMDD'), 'UTF8'), 1"
        " FROM generate_series(0, " +
        days + " - 1) d");
    // Id d * 5 + c gives each day five consecutive folder ids, so a protocol's folder is (r /
    // 5000) * 5 + (r % 5000) / 1000: row 12345 goes to folder 12, the third folder of day 2, as in
    // FillSqlite.
    run("INSERT INTO scopra_component_folder(id, day_id, name, mtime, unreadable)"
        " SELECT d * 5 + c, d, convert_to('Part ' || c, 'UTF8'), 1, false"
        " FROM generate_series(0, " +
        days + " - 1) d, generate_series(0, 4) c");
    run("INSERT INTO scopra_protocol(folder_id, file_name, batch_key, number_key,"
        " number_key_reversed, size, mtime, inode, readable, error, time, result, caption,"
        " remark, error_code, component, batch, part_index, device, program)"
        " SELECT (r / 5000) * 5 + (r % 5000) / 1000,"
        " convert_to('B' || (r / 1000) || '~' || lpad(r::text, 9, '0') || '.txt', 'UTF8'),"
        " convert_to('B' || (r / 1000), 'UTF8'), convert_to(lpad(r::text, 9, '0'), 'UTF8'),"
        " convert_to(reverse(lpad(r::text, 9, '0')), 'UTF8'), 4000, 1, r, true, '',"
        " 1000000000 + r * 10, CASE WHEN r % 14 = 0 THEN 1 ELSE 0 END,"
        " convert_to('Station', 'UTF8'), '', 0, '', '', '', '', ''"
        " FROM generate_series(0, " +
        rows + " - 1) r");
    // ANALYZE refreshes the planner's statistics after the bulk insert, so the measured queries
    // are planned on the real row counts.
    run("ANALYZE");
    PQfinish(conn);
}

std::unique_ptr<scopra::IndexStore> Open(bool postgres) {
    if (postgres) {
        auto store =
            scopra::OpenIndex(scopra::ParseIndexLocation(Postgres()), scopra::IndexAccess::Write);
        // The PostgreSQL rows are generated again whenever the count differs from kRows, then the
        // store is reopened for reading.
        if (store->ProtocolCount() != kRows) {
            store.reset();
            FillPostgres();
            store = scopra::OpenIndex(scopra::ParseIndexLocation(Postgres()),
                                      scopra::IndexAccess::Read);
        }
        return store;
    }
    const std::string file =
        (fs::temp_directory_path() / ("scopra-bench-rows-" + std::to_string(kRows) + ".sqlite"))
            .string();
    const std::string stamp = file + ".complete";
    // The stamp is written only after FillSqlite returns, so an interrupted fill leaves no stamp
    // and is removed and redone on the next run.
    if (!fs::exists(stamp)) {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file + suffix);
        auto store = scopra::OpenIndex({scopra::IndexLocation::Kind::Sqlite, file},
                                       scopra::IndexAccess::Write);
        FillSqlite(*store);
        std::ofstream(stamp) << "ok\n";
    }
    return scopra::OpenIndex({scopra::IndexLocation::Kind::Sqlite, file},
                             scopra::IndexAccess::Read);
}

scopra::SearchCriteria ComponentMonthNio() {
    scopra::SearchCriteria criteria;
    // No folder exists at this path, so any answer can come only from the index.
    criteria.dataDirectory = "/nonexistent/";
    criteria.componentPattern = "Part 3";
    // The window starts on the day of the middle row and ends 30 days later: with 200000 rows, row
    // 100000 falls on 2000-01-21, and the window runs to 2000-02-20.
    const scopra::CalendarDay middle = DayOfRow(kRows / 2);
    criteria.dates = {scopra::DateMode::DateWindow, middle, scopra::AddDays(middle, 30)};
    criteria.result = scopra::ResultFilter::OnlyNio;
    return criteria;
}

scopra::SearchCriteria SerialPrefix() {
    scopra::SearchCriteria criteria;
    criteria.dataDirectory = "/nonexistent/";
    // With 200000 rows, kRows / 3 is 66666, serial "000066666", and the pattern is "0000666*".
    criteria.numberPattern = Serial(kRows / 3).substr(0, 7) + "*";
    return criteria;
}

scopra::SearchCriteria SerialSuffix() {
    scopra::SearchCriteria criteria;
    criteria.dataDirectory = "/nonexistent/";
    // The same serial gives "*066666": a leading wildcard, which the reversed number key can serve
    // as a prefix.
    criteria.numberPattern = "*" + Serial(kRows / 3).substr(3);
    return criteria;
}

void BM_Query(benchmark::State& state, bool postgres, scopra::SearchCriteria (*criteria)()) {
    // Opening may generate the rows first, so it runs before the timed loop; each iteration only
    // counts the index answer.
    auto store = Open(postgres);
    const scopra::SearchCriteria asked = criteria();
    size_t found = 0;
    for (auto _ : state)
        found = scopra::CountIndexAnswer(asked, *store);
    state.counters["found"] = static_cast<double>(found);
    state.counters["rows"] = static_cast<double>(kRows);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<bool> backEnds = {false};
    if (!Postgres().empty())
        backEnds.push_back(true);
    for (bool postgres : backEnds) {
        const std::string name = postgres ? "PostgreSQL" : "SQLite";
        benchmark::RegisterBenchmark((name + "/ComponentMonthNio").c_str(), BM_Query, postgres,
                                     ComponentMonthNio)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/SerialPrefix").c_str(), BM_Query, postgres,
                                     SerialPrefix)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/SerialSuffix").c_str(), BM_Query, postgres,
                                     SerialSuffix)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
