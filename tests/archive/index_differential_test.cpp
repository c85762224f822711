// The search through the index gives exactly what the walk gives, for every criterion, on a
// generated archive with odd protocols, before and after files are added, changed, deleted and
// renamed, with the index brought up to date and without. SQLite always; PostgreSQL when the
// test server is there.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <algorithm>
#include <map>
#include <tuple>

#include "analytics/characteristics.h"
#include "archive/index_update.h"
#include "archive/sqlite_store.h"
#include "index_fixture.h"
#include "protocol/load_protocol.h"
#include "run_cli.h"
#include "selection/candidates.h"

namespace scopra {
namespace {

using testing::ProtocolText;

struct Case {
    const char* what;
    const char* component;
    const char* batch;
    const char* number;
    DateSelection dates;
    ResultFilter result;
};

std::vector<Case> Cases() {
    const DateSelection all;
    const DateSelection window{DateMode::DateWindow, {2024, 3, 1}, {2024, 9, 30}};
    const DateSelection oneDay{DateMode::OneDay, {2024, 1, 2}, {2024, 1, 2}};
    const DateSelection none{DateMode::DateWindow, {2024, 1, 1}, kDayZero};
    return {
        {"everything", "*", "*", "*", all, ResultFilter::IoAndNio},
        {"io", "*", "*", "*", all, ResultFilter::OnlyIo},
        {"nio", "*", "*", "*", all, ResultFilter::OnlyNio},
        {"plug-in nio", "*", "*", "*", all, ResultFilter::PluginNio},
        {"window", "*", "*", "*", window, ResultFilter::IoAndNio},
        {"one day", "*", "*", "*", oneDay, ResultFilter::IoAndNio},
        {"undated window", "*", "*", "*", none, ResultFilter::IoAndNio},
        {"component", "Odd", "*", "*", all, ResultFilter::IoAndNio},
        {"component lower case", "odd", "*", "*", all, ResultFilter::IoAndNio},
        {"component wildcard", "*T?*", "*", "*", window, ResultFilter::OnlyNio},
        {"component beyond ASCII", "\xe4*", "*", "*", all, ResultFilter::IoAndNio},
        {"number prefix", "*", "*", "00*", all, ResultFilter::IoAndNio},
        {"number suffix", "*", "*", "*7", all, ResultFilter::IoAndNio},
        {"number single", "*", "*", "?", all, ResultFilter::IoAndNio},
        {"number exact", "*", "*", "7", all, ResultFilter::IoAndNio},
        {"number glob", "*", "*", "*1*2", all, ResultFilter::IoAndNio},
        {"number beyond ASCII", "*", "*", "\xc4*", all, ResultFilter::IoAndNio},
        {"batch prefix lower case", "*", "b*", "*", all, ResultFilter::IoAndNio},
        {"batch empty", "*", "", "*", all, ResultFilter::IoAndNio},
        {"all at once", "*", "*", "0*", window, ResultFilter::OnlyIo},
    };
}

class IndexDifferentialTest : public testing::IndexFixture,
                              public ::testing::WithParamInterface<const char*> {
  protected:
    std::unique_ptr<IndexStore> Open() {
        if (std::string_view(GetParam()) == "sqlite")
            return OpenSqliteIndex(IndexFile(), IndexAccess::Write);
        return OpenIndex(ParseIndexLocation(database_->Connection()), IndexAccess::Write);
    }
    void SetUp() override {
        IndexFixture::SetUp();
        if (std::string_view(GetParam()) == "postgresql") {
            if (testing::PostgresUnderTest().empty())
                GTEST_SKIP() << "no PostgreSQL test server (scripts/with-postgres.sh)";
            database_ = std::make_unique<testing::PrivateDatabase>();
        }
    }
    std::unique_ptr<testing::PrivateDatabase> database_;
    // The characteristics of a few protocols are those the analytics take from the file.
    void ExpectCharacteristicsKept(IndexStore& store) {
        std::map<int64_t, DayFolderRow> days;
        for (DayFolderRow& day : store.DayFolders())
            days.emplace(day.id, std::move(day));
        size_t checked = 0;
        for (const ComponentFolderRow& folder : store.ComponentFolders()) {
            const DayFolderRow& day = days.at(folder.dayId);
            const std::string path = Root() + day.year + '/' + day.day + '/' + folder.name + '/';
            for (const std::string& name : ListEntries(path, EntryKind::Files)) {
                if (checked++ % 37 != 0)
                    continue;
                std::vector<std::tuple<std::string, double, std::string>> expected;
                for (const CharacteristicValue& value :
                     ExtractCharacteristics(LoadProtocol(path + name)))
                    expected.emplace_back(value.key, value.value, value.unit);
                std::vector<std::tuple<std::string, double, std::string>> kept;
                for (const CharacteristicEntry& entry : store.Characteristics(folder.id, name))
                    kept.emplace_back(entry.key, entry.value, entry.unit);
                std::sort(expected.begin(), expected.end());
                std::sort(kept.begin(), kept.end());
                EXPECT_EQ(kept, expected) << path << name;
            }
        }
        EXPECT_GT(checked, 400u);
    }

    void ExpectAllCases(IndexStore& store, const std::string& when) {
        for (const Case& c : Cases()) {
            SearchCriteria criteria = Criteria();
            criteria.componentPattern = c.component;
            criteria.batchPattern = c.batch;
            criteria.numberPattern = c.number;
            criteria.dates = c.dates;
            criteria.result = c.result;
            ExpectSameAsWalk(criteria, store, when + ": " + c.what);
        }
    }
};

TEST_P(IndexDifferentialTest, SameRowsInTheSameOrderAsTheWalk) {
    WriteArchive(400, 11);
    Age();
    std::unique_ptr<IndexStore> store = Open();
    const UpdateReport first = UpdateIndex(Root(), *store);
    EXPECT_GT(first.filesRead, 400u);
    EXPECT_EQ(first.unreadable, 1u);  // the pipe (a folder under a protocol name is no file)
    EXPECT_EQ(store->ProtocolCount(), static_cast<int64_t>(first.filesRead));

    ExpectCharacteristicsKept(*store);

    // Fresh: every folder but the one with unreadable entries comes from the index.
    const SearchOutcome fresh = SearchWithIndex(Criteria(), *store);
    EXPECT_EQ(fresh.foldersFromFiles, 1u);
    ExpectAllCases(*store, "fresh");

    // An update with nothing changed reads nothing.
    const UpdateReport again = UpdateIndex(Root(), *store);
    EXPECT_EQ(again.filesRead, 1u);  // the unreadable pipe is always tried again
    EXPECT_EQ(again.componentFolders, 1u);

    // Added, replaced, deleted, renamed; a new component and day folder; a day folder gone.
    Write("2024/0102/Odd/New~5.txt", ProtocolText(1400000500, 0));
    Write("2024/0102/Odd/plain.TXT", ProtocolText(1300000000, 1, "Changed"));
    std::filesystem::remove(Root() + "2024/0102/Odd/B~7@x.txt");
    std::filesystem::rename(Root() + "2024/0102/Odd/Twice~2.txt",
                            Root() + "2024/0102/Odd/Renamed~2.txt");
    Write("2024/0102/Fresh Part/F~1.txt", ProtocolText(1400000600, 0));
    Write("2025/1231/Late/L~1.txt", ProtocolText(1500000000, 0));
    std::filesystem::remove_all(Root() + "2024/misc");
    ExpectAllCases(*store, "stale");

    const UpdateReport update = UpdateIndex(Root(), *store);
    EXPECT_GE(update.filesRead, 5u);
    EXPECT_GE(update.filesRemoved, 2u);
    ExpectAllCases(*store, "updated, not yet settled");
    Age();
    UpdateIndex(Root(), *store);
    EXPECT_EQ(SearchWithIndex(Criteria(), *store).foldersFromFiles, 1u);
    ExpectAllCases(*store, "updated");

    // Rewritten in place: the folder's time stays; --rescan finds it.
    const std::string inPlace = Root() + "2024/0102/Fresh Part/F~1.txt";
    std::ofstream(inPlace, std::ios::binary | std::ios::trunc) << ProtocolText(1400000700, 1);
    UpdateOptions rescan;
    rescan.rescanFiles = true;
    EXPECT_EQ(UpdateIndex(Root(), *store, rescan).filesRead, 2u);  // and the pipe
    ExpectAllCases(*store, "rescanned");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, IndexDifferentialTest,
                         ::testing::Values("sqlite", "postgresql"));

using IndexCliTest = testing::IndexFixture;

// The command line: index, search through it, kill -9 in the middle of an update and go on.
TEST_F(IndexCliTest, IndexSearchAndAKilledUpdate) {
    WriteArchive(1500, 3);
    Age();
    const std::string index = "--index=" + IndexFile();
    const std::string data = "--data=" + Root();
    // Killed as soon as it has committed a part: the next run goes on and the index is whole.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(SCOPRA_PROGRAM_DIR "/scopra-cli", "scopra-cli", "index", data.c_str(),
                index.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(150000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const test::CliResult built = test::RunCli({"index", data, index});
    EXPECT_EQ(built.exitCode, 1) << built.err;  // the pipe and the folder are named
    EXPECT_NE(built.err.find("Pipe~3.txt"), std::string::npos) << built.err;
    EXPECT_EQ(built.err.find("Folder~4.txt"), std::string::npos) << built.err;

    const test::CliResult walked = test::RunCli({"search", data, "--no-index", "--format=tsv"});
    const test::CliResult indexed =
        test::RunCli({"search", data, index, "--format=tsv", "--explain"});
    EXPECT_EQ(indexed.out, walked.out);
    EXPECT_NE(indexed.err.find("answered by the index, 1 component"), std::string::npos)
        << indexed.err;
    std::unique_ptr<IndexStore> store = OpenSqliteIndex(IndexFile(), IndexAccess::Read);
    ExpectSameAsWalk(Criteria(), *store, "after a killed update");
}

}  // namespace
}  // namespace scopra
