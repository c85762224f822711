// An index that cannot be used is named with a clear message, is never changed, and the search
// walks the files instead: a damaged file, a file of another program, a newer schema, a full
// disk, a lost or unreachable server, a password in the connection string.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <iterator>

#include "archive/index_update.h"
#include "archive/sqlite_store.h"
#include "index_fixture.h"
#include "run_cli.h"

namespace scopra {
namespace {

using IndexFailureTest = testing::IndexFixture;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Sql(const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(IndexFailureTest, UnusableFilesAreNamedLeftAsTheyAreAndTheSearchWalks) {
    WriteArchive(60, 5);
    const SearchOutcome walk = SearchArchive(Criteria());
    struct Bad {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* message;
    };
    const std::vector<Bad> bads = {
        {"damaged",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << std::string(8192, '\x5a');
         },
         "damaged or no database"},
        {"foreign",
         [](const std::string& path) { Sql(path, "CREATE TABLE t(x); INSERT INTO t VALUES(1)"); },
         "not an archive index"},
        {"newer schema",
         [this](const std::string& path) {
             OpenSqliteIndex(path, IndexAccess::Write);
             Sql(path, "PRAGMA user_version=99");
         },
         "newer version"},
    };
    for (const Bad& bad : bads) {
        const std::string path = Work() + bad.what;
        bad.make(path);
        const std::string before = Bytes(path);
        try {
            OpenSqliteIndex(path, IndexAccess::Write);
            ADD_FAILURE() << bad.what << " opened";
        } catch (const IndexError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        IndexChoice choice;
        choice.location = ParseIndexLocation(path);
        const SearchOutcome outcome = SearchArchiveIndexed(Criteria(), {}, choice);
        EXPECT_EQ(outcome.source, SearchSource::Files) << bad.what;
        EXPECT_NE(outcome.indexProblem.find(bad.message), std::string::npos) << bad.what;
        EXPECT_EQ(outcome.found.size(), walk.found.size()) << bad.what;
        EXPECT_EQ(Bytes(path), before) << bad.what;

        const test::CliResult cli = test::RunCli({"index", "--data", Root(), "--index", path});
        EXPECT_EQ(cli.exitCode, 1) << bad.what;
        EXPECT_NE(cli.err.find(bad.message), std::string::npos) << cli.err;
        EXPECT_EQ(Bytes(path), before) << bad.what;
    }
}

// A disk that fills up mid-update (here: the file size limit of the process) fails the
// update with a message; what was committed stays usable.
TEST_F(IndexFailureTest, AFullDiskEndsTheUpdateWithAMessage) {
    WriteArchive(1200, 9);
    Age();
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string data = "--data=" + Root();
        const std::string index = "--index=" + IndexFile();
        const std::string err = Work() + "err";
        FILE* out = std::freopen(err.c_str(), "w", stderr);
        (void)out;
        ::execl("/usr/bin/prlimit", "prlimit", "--fsize=300000", "--",
                SCOPRA_PROGRAM_DIR "/scopra-cli", "index", data.c_str(), index.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = Bytes(Work() + "err");
    EXPECT_NE(message.find("SQLite index " + IndexFile()), std::string::npos) << message;

    std::unique_ptr<IndexStore> store = OpenSqliteIndex(IndexFile(), IndexAccess::Read);
    ExpectSameAsWalk(Criteria(), *store, "after a full disk");
}

TEST(PostgresLocationTest, APasswordInTheConnectionStringIsRefused) {
    for (const char* connection :
         {"postgresql://viewer:secret@localhost/archive", "host=localhost password=secret"}) {
        try {
            OpenIndex(ParseIndexLocation(connection), IndexAccess::Read);
            ADD_FAILURE() << connection;
        } catch (const IndexError& error) {
            EXPECT_NE(std::string(error.what()).find("password file"), std::string::npos);
            EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
        }
    }
}

TEST_F(IndexFailureTest, AnUnreachableServerLeavesTheSearchToTheFiles) {
    WriteArchive(30, 2);
    IndexChoice choice;
    choice.location = ParseIndexLocation("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2");
    const SearchOutcome outcome = SearchArchiveIndexed(Criteria(), {}, choice);
    EXPECT_EQ(outcome.source, SearchSource::Files);
    EXPECT_NE(outcome.indexProblem.find("cannot connect"), std::string::npos)
        << outcome.indexProblem;
    EXPECT_EQ(outcome.found.size(), SearchArchive(Criteria()).found.size());
}

// The server ends the indexer's session in the middle of an update: a message, and the next
// update goes on from what was committed.
TEST_F(IndexFailureTest, AServerThatGoesAwayMidUpdate) {
    if (testing::PostgresUnderTest().empty())
        GTEST_SKIP() << "no PostgreSQL test server (scripts/with-postgres.sh)";
    const testing::PrivateDatabase database;
    const std::string& connection = database.Connection();
    WriteArchive(600, 4);
    Age();
    std::unique_ptr<IndexStore> store =
        OpenIndex(ParseIndexLocation(connection), IndexAccess::Write);
    UpdateOptions options;
    options.filesPerCommit = 50;
    // The folders are counted first, then the files: the session ends among the files.
    size_t folders = 0;
    bool ended = false;
    options.progress = [&](size_t done, size_t total) {
        if (folders == 0)
            folders = total;
        if (total != folders && done >= 100 && !ended) {
            ended = true;
            // Another session ends this one, as a server restart would.
            ASSERT_EQ(std::system(("psql -q -X -d '" + connection +
                                   "' -c \"SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                   " WHERE pid<>pg_backend_pid() AND datname=current_database()\"")
                                      .c_str()),
                      0);
        }
    };
    try {
        UpdateIndex(Root(), *store, options);
        ADD_FAILURE() << "the update went on without its server";
    } catch (const IndexError& error) {
        EXPECT_NE(std::string(error.what()).find("PostgreSQL index"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("lost"), std::string::npos) << error.what();
    }
    store = OpenIndex(ParseIndexLocation(connection), IndexAccess::Write);
    EXPECT_GT(store->ProtocolCount(), 0);
    UpdateIndex(Root(), *store);
    ExpectSameAsWalk(Criteria(), *store, "after the lost server");
}

}  // namespace
}  // namespace scopra
