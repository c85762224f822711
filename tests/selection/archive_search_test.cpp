/*
 * Checks the archive search over a data directory laid out as year, day folder (MMDD), component
 * and protocol file, inside the temporary folder of the fixture. SearchArchive gets its candidate
 * files from CollectCandidates and reads each of them. It lists those with a nonzero BASIC time
 * that pass the component, batch, number, date and result filters. A SearchObserver receives the
 * progress, each found row, and the cancel question. The tests fix which paths count as
 * candidates, and check that unreadable ones are named with a reason. They also check that
 * callbacks arrive on the calling thread in candidate order, even when the reading runs on several
 * threads.
 */
#include "selection/archive_search.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "selection/candidates.h"
#include "selection/list_order.h"
#include "util/dates.h"

namespace scopra {
namespace {

using testing::At;

class ArchiveSearchTest : public testing::ArchiveFixture {
  protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        // Names beginning with a dot are never searched, at any level. notes.csv lacks the .txt
        // extension and sub~1.txt is a folder. zero~1.txt (time 0) and plain.txt (no BASIC) are
        // read but not listed. Sonder is a folder whose name is not a date.
        WriteProtocol("2024/0315/Welle/A1~001.txt", At(2024, 3, 15, 9), 0,
                      "Caption=Presse 1\r\nRemark=Serie\r\n");
        WriteProtocol("2024/0315/Welle/A1~002#1.txt", At(2024, 3, 15, 8), 1);
        WriteProtocol("2024/0315/Lager/B2~001.txt", At(2024, 3, 15, 10), 2);
        WriteFile("2024/0315/Welle/notes.csv", "[BASIC]\r\nTime=5\r\n");
        MakeFolder("2024/0315/Welle/sub~1.txt");
        WriteProtocol("2024/0316/Welle/A1~003.txt", At(2024, 3, 16, 7), 3);
        WriteProtocol("2024/0316/Welle/A1~004.TXT", At(2024, 3, 16, 6), 0);
        WriteProtocol("2024/0316/Welle/zero~1.txt", 0, 0);
        WriteFile("2024/0316/Welle/plain.txt", "no protocol at all");
        WriteProtocol("2024/0316/Welle/.A1~005.txt", At(2024, 3, 16, 5));
        WriteProtocol("2024/0316/.Welle/A1~006.txt", At(2024, 3, 16, 5));
        WriteProtocol("2024/.0317/Welle/A1~007.txt", At(2024, 3, 17, 5));
        WriteProtocol(".2022/0101/Welle/A1~008.txt", At(2022, 1, 1, 5));
        // This name has no "~", so it has no batch part and only an empty batch pattern finds it.
        WriteProtocol("2024/0320/Welle/0070.txt", At(2024, 3, 20, 12));
        WriteProtocol("2024/Sonder/Welle/S~1.txt", At(2024, 4, 1, 12));
        WriteProtocol("2023/1231/Welle/A1~100.txt", At(2023, 12, 31, 23));
        WriteFile("2024/loose.txt", "[BASIC]\r\nTime=5\r\n");  // not in a day folder
    }

    // Only the data directory is set, and with the other criteria left as they are the first test
    // finds every protocol that has a time.
    SearchCriteria Criteria() const {
        SearchCriteria criteria;
        criteria.dataDirectory = Root();
        return criteria;
    }

    // A set, because these tests do not compare the order of the rows.
    static std::set<std::string> Names(const SearchOutcome& outcome) {
        std::set<std::string> names;
        for (const FoundProtocol& found : outcome.found)
            names.insert(found.fileName);
        return names;
    }

    // Both end days are included: a window of the 15th to the 16th finds the files of both days.
    static DateSelection Window(CalendarDay first, CalendarDay last) {
        return DateSelection{DateMode::DateWindow, first, last};
    }
};

TEST_F(ArchiveSearchTest, AllDatesFindsEveryProtocolWithATime) {
    SearchOutcome outcome = SearchArchive(Criteria());
    EXPECT_EQ(Names(outcome),
              (std::set<std::string>{"A1~001.txt", "A1~002#1.txt", "B2~001.txt", "A1~003.txt",
                                     "A1~004.TXT", "0070.txt", "S~1.txt", "A1~100.txt"}));
    // Time 0 and a file without BASIC are read but not listed.
    EXPECT_EQ(outcome.candidates, 10u);
    EXPECT_EQ(outcome.read, 10u);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(outcome.unreadable.empty());

    auto row = std::find_if(outcome.found.begin(), outcome.found.end(),
                            [](const FoundProtocol& f) { return f.fileName == "A1~001.txt"; });
    ASSERT_NE(row, outcome.found.end());
    // folder is relative to the data directory and has no trailing slash. FoundPath joins it back
    // to the root.
    EXPECT_EQ(row->folder, "2024/0315/Welle");
    EXPECT_EQ(row->time, At(2024, 3, 15, 9));
    EXPECT_EQ(row->caption, "Presse 1");
    EXPECT_EQ(row->remark, "Serie");
    EXPECT_EQ(FoundPath(Root(), *row), Root() + "2024/0315/Welle/A1~001.txt");
}

TEST_F(ArchiveSearchTest, PatternsForComponentBatchAndNumber) {
    SearchCriteria criteria = Criteria();
    // Patterns ignore case and take * as a wildcard, so lag* finds the Lager component.
    criteria.componentPattern = "lag*";
    EXPECT_EQ(Names(SearchArchive(criteria)), (std::set<std::string>{"B2~001.txt"}));

    criteria = Criteria();
    criteria.batchPattern = "a1";
    // 00? finds the numbers 001 to 004 but not A1~100.txt.
    criteria.numberPattern = "00?";
    EXPECT_EQ(Names(SearchArchive(criteria)),
              (std::set<std::string>{"A1~001.txt", "A1~002#1.txt", "A1~003.txt", "A1~004.TXT"}));

    criteria = Criteria();
    criteria.batchPattern = "";  // names without "~"
    EXPECT_EQ(Names(SearchArchive(criteria)), (std::set<std::string>{"0070.txt"}));
}

TEST_F(ArchiveSearchTest, DateModesChooseTheDayFolders) {
    struct Case {
        const char* what;
        DatePickers pickers;
        std::set<std::string> names;
    };
    const CalendarDay d15{2024, 3, 15}, d16{2024, 3, 16}, d20{2024, 3, 20};
    // A window covers its days in either order, plus folders whose name is not a date, such as
    // Sonder. Only Von or only Bis picks that single day. With both cleared, only the non-date
    // folders are searched.
    const Case cases[] = {
        {"window",
         {true, d15, true, d16, true},
         {"A1~001.txt", "A1~002#1.txt", "B2~001.txt", "A1~003.txt", "A1~004.TXT", "S~1.txt"}},
        {"reversed window",
         {true, d20, true, d16, true},
         {"A1~003.txt", "A1~004.TXT", "0070.txt", "S~1.txt"}},
        {"only Von", {true, d16, true, d20, false}, {"A1~003.txt", "A1~004.TXT"}},
        {"only Bis", {true, d15, false, d20, true}, {"0070.txt"}},
        {"both cleared", {true, d15, false, d20, false}, {"S~1.txt"}},
        {"a day without folder", {true, {2024, 3, 18}, true, d20, false}, {}},
    };
    for (const Case& c : cases) {
        SearchCriteria criteria = Criteria();
        criteria.dates = ResolveDateSelection(c.pickers);
        EXPECT_EQ(Names(SearchArchive(criteria)), c.names) << c.what;
    }
}

TEST_F(ArchiveSearchTest, ResultFilters) {
    SearchCriteria criteria = Criteria();
    criteria.dates = Window({2024, 3, 15}, {2024, 3, 16});
    criteria.componentPattern = "*e*";
    // PluginNio keeps results 2 and 3, OnlyNio adds result 1, and OnlyIo keeps result 0.
    criteria.result = ResultFilter::PluginNio;
    EXPECT_EQ(Names(SearchArchive(criteria)), (std::set<std::string>{"B2~001.txt", "A1~003.txt"}));
    criteria.result = ResultFilter::OnlyNio;
    EXPECT_EQ(Names(SearchArchive(criteria)),
              (std::set<std::string>{"A1~002#1.txt", "B2~001.txt", "A1~003.txt"}));
    criteria.result = ResultFilter::OnlyIo;
    EXPECT_EQ(Names(SearchArchive(criteria)),
              (std::set<std::string>{"A1~001.txt", "A1~004.TXT", "S~1.txt"}));
}

TEST_F(ArchiveSearchTest, ReportsProgressAndKeepsRowsWhenCancelled) {
    std::vector<size_t> indices;
    size_t total = 0;
    std::vector<std::string> reported;
    SearchObserver observer;
    // Receives the zero-based index and the total count of candidates.
    observer.candidate = [&](size_t index, size_t count, const std::string&) {
        indices.push_back(index);
        total = count;
    };
    observer.found = [&](const FoundProtocol& found) { reported.push_back(found.fileName); };
    // Cancels once four candidates have been announced, so read stays at 4 and no fifth file is
    // read.
    observer.cancelled = [&] { return indices.size() == 4; };

    SearchOutcome outcome = SearchArchive(Criteria(), observer);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(indices, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(outcome.read, 4u);
    // Each listed row was also reported through found, in the same order.
    ASSERT_EQ(outcome.found.size(), reported.size());
    EXPECT_EQ(outcome.found.size(), 4u);  // the first four candidates are all protocols
    for (size_t i = 0; i < reported.size(); ++i)
        EXPECT_EQ(outcome.found[i].fileName, reported[i]);
}

TEST_F(ArchiveSearchTest, UnreadableCandidatesAreLeftOutAndNamed) {
    // A dangling link with a protocol name is still a candidate, but it cannot be read.
    std::filesystem::create_symlink(Root() + "nowhere.txt", Root() + "2024/0320/Welle/gone.txt");
    SearchCriteria criteria = Criteria();
    criteria.dates = DateSelection{DateMode::OneDay, {2024, 3, 20}, {2024, 3, 20}};
    SearchOutcome outcome = SearchArchive(criteria);
    EXPECT_EQ(Names(outcome), (std::set<std::string>{"0070.txt"}));
    ASSERT_EQ(outcome.unreadable.size(), 1u);
    // unreadable pairs the full path with a reason.
    EXPECT_EQ(outcome.unreadable[0].first, Root() + "2024/0320/Welle/gone.txt");
}

// Pipes and endless devices under protocol names are named as unreadable at once; the search
// neither blocks nor reads without end.
TEST_F(ArchiveSearchTest, PipesAndDevicesAreNotRead) {
    const std::string pipe = MakePipe("2024/0320/Welle/A~1.txt");
    const std::string zero = MakeEndlessLink("2024/0320/Welle/B~2.txt");
    SearchCriteria criteria = Criteria();
    criteria.dates = DateSelection{DateMode::OneDay, {2024, 3, 20}, {2024, 3, 20}};
    SearchOutcome outcome = SearchArchive(criteria);
    EXPECT_EQ(Names(outcome), (std::set<std::string>{"0070.txt"}));
    using Unreadable = std::vector<std::pair<std::string, std::string>>;
    // Both are rejected with the same reason, in candidate order.
    EXPECT_EQ(outcome.unreadable,
              (Unreadable{{pipe, "not a regular file"}, {zero, "not a regular file"}}));
}

// Many candidates are read on several threads; everything the caller sees must be as if they
// were read one after another on its own thread.
TEST_F(ArchiveSearchTest, ManyCandidatesKeepTheirOrder) {
    std::vector<std::string> expected;
    // Three days of 150 names give 450 candidates. The pipes at 25, 75 and 125 on each day make 9
    // unreadable, and names with n % 7 == 3 get time 0.
    for (int day = 1; day <= 3; ++day) {
        for (int n = 0; n < 150; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "M~%03d.txt", n);
            const std::string folder = "2025/010" + std::to_string(day) + "/Many/";
            // Every seventh is passed over (no Time), every 50th is a pipe.
            if (n % 50 == 25) {
                MakePipe(folder + name);
                continue;
            }
            WriteProtocol(folder + name, n % 7 == 3 ? 0 : At(2025, 1, day, n % 24));
            // Names with time 0 are read but not expected in the list.
            if (n % 7 != 3)
                expected.push_back(name);
        }
    }
    SearchCriteria criteria = Criteria();
    criteria.componentPattern = "Many";
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<size_t> indices;
    std::vector<std::string> reported;
    // Set if any callback runs outside the calling thread.
    bool otherThread = false;
    SearchObserver observer;
    observer.candidate = [&](size_t index, size_t, const std::string&) {
        otherThread |= std::this_thread::get_id() != caller;
        indices.push_back(index);
    };
    observer.found = [&](const FoundProtocol& found) {
        otherThread |= std::this_thread::get_id() != caller;
        reported.push_back(found.fileName);
    };
    SearchOutcome outcome = SearchArchive(criteria, observer);
    EXPECT_FALSE(otherThread);
    // Pipes are still candidates: each gets an index and counts as read.
    ASSERT_EQ(indices.size(), 450u);
    for (size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(indices[i], i);
    std::vector<std::string> names;
    for (const FoundProtocol& found : outcome.found)
        names.push_back(found.fileName);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(outcome.unreadable.size(), 9u);
    EXPECT_EQ(outcome.read, 450u);

    // Cancelled: exactly the candidates before the cancel are taken.
    size_t taken = 0;
    observer.candidate = [&](size_t, size_t, const std::string&) { ++taken; };
    // Cancels once 100 candidates have been announced.
    observer.cancelled = [&] { return taken == 100; };
    reported.clear();
    outcome = SearchArchive(criteria, observer);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.read, 100u);
    // The rows reported before the cancel are a prefix of the full list, with nothing from later
    // candidates.
    EXPECT_EQ(reported, std::vector<std::string>(
                            expected.begin(),
                            expected.begin() + static_cast<std::ptrdiff_t>(reported.size())));
    EXPECT_EQ(outcome.found.size(), reported.size());
}

// A long archive is walked on several threads; the candidates still come folder by folder in
// name order, each exactly once, and only those of the matching component.
TEST_F(ArchiveSearchTest, ManyDayFoldersKeepTheirOrder) {
    std::vector<std::string> expected;
    for (int year = 2030; year <= 2031; ++year) {
        for (int day = 1; day <= 60; ++day) {
            char folder[32];
            // For day 27 this gives 0128, and for day 28 it gives 0201. No day exceeds 28, so
            // every folder is a valid date.
            std::snprintf(folder, sizeof folder, "%d/%02d%02d/", year, 1 + day / 28, 1 + day % 28);
            for (const char* name : {"P~1.txt", "P~2.txt"}) {
                WriteFile(std::string(folder) + "Ring/" + name, "");
                // Only Ring paths are expected, since Rad is a second component that the ring
                // pattern must skip. The files stay empty because collecting does not read them.
                expected.push_back(Root() + folder + "Ring/" + name);
                WriteFile(std::string(folder) + "Rad/" + name, "");
            }
        }
    }
    SearchCriteria criteria = Criteria();
    criteria.componentPattern = "ring";
    // CollectCandidates returns full paths, ordered by folder and then by name.
    EXPECT_EQ(CollectCandidates(criteria), expected);

    // Cancelled on the calling thread between day folders: the walk ends with the folders
    // before, still in order.
    const std::thread::id caller = std::this_thread::get_id();
    int asked = 0;
    bool otherThread = false;
    // The eleventh time the cancel callback is asked, it answers true and the walk stops.
    const std::vector<std::string> part = CollectCandidates(criteria, [&] {
        otherThread |= std::this_thread::get_id() != caller;
        return ++asked > 10;
    });
    EXPECT_FALSE(otherThread);
    // The callback is not asked again after it answers true.
    EXPECT_EQ(asked, 11);
    ASSERT_FALSE(part.empty());
    ASSERT_LT(part.size(), expected.size());
    EXPECT_EQ(part,
              std::vector<std::string>(
                  expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(part.size())));
}

TEST_F(ArchiveSearchTest, MissingOrEmptyDataDirectoryGivesNothing) {
    SearchCriteria criteria = Criteria();
    criteria.dataDirectory = Root() + "absent";
    // A missing data directory gives no candidates rather than an error.
    EXPECT_TRUE(CollectCandidates(criteria).empty());
    MakeFolder("empty/2024");
    criteria.dataDirectory = Root() + "empty";  // no trailing separator
    EXPECT_TRUE(CollectCandidates(criteria).empty());
}

TEST_F(ArchiveSearchTest, SortsByMeasuringTime) {
    SearchOutcome outcome = SearchArchive(Criteria());
    // With false, the rows come in ascending measuring time, oldest first.
    SortFound(outcome.found, FoundColumn::MeasureDate, false);
    std::vector<std::string> order;
    for (const FoundProtocol& found : outcome.found)
        order.push_back(found.fileName);
    EXPECT_EQ(order,
              (std::vector<std::string>{"A1~100.txt", "A1~002#1.txt", "A1~001.txt", "B2~001.txt",
                                        "A1~004.TXT", "A1~003.txt", "0070.txt", "S~1.txt"}));
}

TEST(DayFolderDateTest, ReadsTheDateFromThePathEnd) {
    struct Case {
        const char* path;
        std::optional<CalendarDay> day;
    };
    const Case cases[] = {
        {"/data/2024/0315", CalendarDay{2024, 3, 15}},
        {"/data/2024/0229", CalendarDay{2024, 2, 29}},
        {"/data/2023/0229", std::nullopt},
        {"/data/2024/1301", std::nullopt},
        {"/data/2024/0300", std::nullopt},
        {"/data/Sonder", std::nullopt},
        {"/data/2024/x315", std::nullopt},
        {"2024-0101", CalendarDay{2024, 1, 1}},  // any character before the month
        {"024/0101", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayFolderDate(c.path), c.day) << c.path;
    // DayFolderName builds the same layout, ending with a slash.
    EXPECT_EQ(DayFolderName({2005, 5, 8}), "2005/0508/");
}

}  // namespace
}  // namespace scopra
