// The search against an archive from the generator: every protocol the full reader sees with
// a Time is found, the prefix reader agrees with the full reader on every file, and only a
// small part of the bytes is read.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "archive_generator.h"
#include "protocol/load_protocol.h"
#include "selection/archive_search.h"
#include "selection/basic_summary.h"

namespace scopra {
namespace {

using GeneratedArchiveTest = testing::ArchiveFixture;

TEST_F(GeneratedArchiveTest, SearchAgreesWithTheFullReader) {
    archive::ArchiveOptions options;
    options.count = 120;
    options.seed = 7;
    std::string error;
    ASSERT_TRUE(archive::WriteArchive(options, Root(), "", &error)) << error;

    std::set<std::string> expected;
    size_t totalBytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root())) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        totalBytes += entry.file_size();
        const ProtocolBasics basics = LoadProtocolBasics(path);
        const std::optional<ProtocolSummary> summary = ReadProtocolSummary(path);
        ASSERT_TRUE(summary) << path;
        EXPECT_EQ(summary->time, basics.time) << path;
        EXPECT_EQ(summary->result, basics.resultPresent ? basics.result : 0) << path;
        EXPECT_EQ(summary->caption, basics.caption) << path;
        EXPECT_EQ(summary->remark, basics.remark) << path;
        if (basics.time != 0)
            expected.insert(path);
    }
    ASSERT_GE(expected.size(), 100u);

    SearchCriteria criteria;
    criteria.dataDirectory = Root();
    SearchOutcome outcome = SearchArchive(criteria);
    std::set<std::string> found;
    for (const FoundProtocol& row : outcome.found)
        found.insert(FoundPath(Root(), row));
    EXPECT_EQ(found, expected);
    EXPECT_LT(outcome.bytesRead * 10, totalBytes);
}

}  // namespace
}  // namespace scopra
