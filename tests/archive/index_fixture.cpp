#include "index_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "archive_generator.h"

namespace scopra::testing {
namespace {

std::string RowText(const FoundProtocol& row) {
    return row.folder + "|" + row.fileName + "|" + std::to_string(row.time) + "|" +
           std::to_string(row.result) + "|" + row.caption + "|" + row.remark;
}

}  // namespace

std::string PostgresUnderTest() {
    const char* connection = std::getenv("SCOPRA_TEST_POSTGRES");
    return connection != nullptr ? connection : "";
}

namespace {

// Runs one statement on the test server's own database (names made here, never input).
void AdminStatement(const std::string& sql) {
    const std::string command =
        "psql -q -X -v ON_ERROR_STOP=1 -d '" + PostgresUnderTest() + "' -c '" + sql + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << sql;
}

}  // namespace

PrivateDatabase::PrivateDatabase() {
    static int count = 0;
    name_ = "scopra_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
    AdminStatement("CREATE DATABASE " + name_);
    const std::string server = PostgresUnderTest();
    // A URL names its database after the last "/"; a key=value string takes a later dbname.
    connection_ = server.starts_with("postgres") ? server.substr(0, server.rfind('/') + 1) + name_
                                                 : server + " dbname=" + name_;
}

PrivateDatabase::~PrivateDatabase() {
    AdminStatement("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

std::string ProtocolText(int32_t time, int32_t result, const std::string& caption,
                         const std::string& remark) {
    return "[BASIC]\r\nResult=" + std::to_string(result) + "\r\nTime=" + std::to_string(time) +
           "\r\nCaption=" + caption + "\r\nRemark=" + remark + "\r\n";
}

void IndexFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();  // "Test/0" for a parameterised one
    std::replace(name.begin(), name.end(), '/', '-');
    const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                       ("scopra-index-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "data");
    std::filesystem::create_directories(base / "work");
    root_ = (base / "data").string() + "/";
    work_ = (base / "work").string() + "/";
}

void IndexFixture::TearDown() {
    std::filesystem::remove_all(std::filesystem::path(work_).parent_path().parent_path());
}

void IndexFixture::Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = root_ + relative;
    std::filesystem::create_directories(path.parent_path());
    // Written beside and renamed, as devices and this suite replace protocols.
    const std::string temporary = path.parent_path().string() + "/.new";
    std::ofstream(temporary, std::ios::binary) << bytes;
    std::filesystem::rename(temporary, path);
}

void IndexFixture::WriteArchive(int count, uint64_t seed) {
    archive::ArchiveOptions options;
    options.count = count;
    options.seed = seed;
    options.years = 2;
    std::string error;
    ASSERT_TRUE(archive::WriteArchive(options, root_, "", &error)) << error;
    // Odd protocols: no Time, a second BASIC, no "~", tails, letter case, bytes beyond ASCII,
    // a day folder that is no date, a pipe and a folder under protocol names.
    Write("2024/0102/Odd/NoTime~1.txt", "[BASIC]\r\nResult=0\r\n");
    Write("2024/0102/Odd/Twice~2.txt", ProtocolText(1400000000, 3) + "[BASIC]\r\nTime=5\r\n");
    Write("2024/0102/Odd/plain.TXT", ProtocolText(1400000100, 0));
    Write("2024/0102/Odd/b~7#extra.txt", ProtocolText(1400000200, 2, "St\xe4tion"));
    Write("2024/0102/Odd/B~7@x.txt", ProtocolText(1400000200, 1));
    Write("2024/0102/\xc4nderung/\xe4~9.txt", ProtocolText(1400000300, 0, "", "Bemerkung"));
    Write("2024/misc/Odd/M~1.txt", ProtocolText(1400000400, 0));
    Write("2024/0102/Odd/notes.csv", "not a protocol");
    ASSERT_EQ(::mkfifo((root_ + "2024/0102/Odd/Pipe~3.txt").c_str(), 0600), 0);
    std::filesystem::create_directories(root_ + "2024/0102/Odd/Folder~4.txt");
}

void IndexFixture::Age() {
    // Each call its own time (the clock's nanoseconds), so that a folder changed between two
    // calls never gets back the time the index kept.
    timespec back{};
    ::clock_gettime(CLOCK_REALTIME, &back);
    back.tv_sec -= 3600;
    const timespec times[2] = {back, back};
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        paths.push_back(entry.path().string());
    paths.push_back(root_);
    for (const std::string& path : paths)
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

SearchCriteria IndexFixture::Criteria() const {
    SearchCriteria criteria;
    criteria.dataDirectory = root_;
    return criteria;
}

void IndexFixture::ExpectSameAsWalk(const SearchCriteria& criteria, IndexStore& store,
                                    const std::string& what) {
    const SearchOutcome walk = SearchArchive(criteria);
    const SearchOutcome indexed = SearchWithIndex(criteria, store);
    EXPECT_EQ(indexed.source, SearchSource::Index) << what;
    std::vector<std::string> expected;
    std::vector<std::string> actual;
    for (const FoundProtocol& row : walk.found)
        expected.push_back(RowText(row));
    for (const FoundProtocol& row : indexed.found)
        actual.push_back(RowText(row));
    EXPECT_EQ(actual, expected) << what;
    EXPECT_EQ(indexed.unreadable, walk.unreadable) << what;
}

}  // namespace scopra::testing
