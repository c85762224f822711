#include "util/version_info.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace scopra {
namespace {

TEST(ReadVersionInfo, ProgramAndLibraryCarryTheProjectVersion) {
    for (const char* path : {SCOPRA_VERSION_PROBE_PROGRAM, SCOPRA_VERSION_PROBE_LIBRARY}) {
        SCOPED_TRACE(path);
        std::optional<VersionRecord> record = ReadVersionInfo(path);
        ASSERT_TRUE(record);
        EXPECT_EQ(VersionString(*record), SCOPRA_EXPECTED_VERSION);
        // The probes are expected to carry equal product and file versions and none of the four
        // build flags.
        EXPECT_EQ(record->productVersion, record->fileVersion);
        EXPECT_FALSE(record->debug || record->prerelease || record->privateBuild ||
                     record->specialBuild);
        struct stat info {};
        ASSERT_EQ(stat(path, &info), 0);
        // fileTime is expected to equal the modification time that stat reports.
        EXPECT_EQ(record->fileTime, info.st_mtime);
        EXPECT_EQ(VersionTextOf(path), std::string("V") + SCOPRA_EXPECTED_VERSION);
    }
}

TEST(ReadVersionInfo, FilesWithoutVersion) {
    // A binary without the section, a text file, a missing file.
    for (const char* path :
         {"/proc/self/exe", SCOPRA_TEST_DATA "/../util/version_probe.c", "/nonexistent/Scopra"}) {
        EXPECT_FALSE(ReadVersionInfo(path)) << path;
        EXPECT_EQ(VersionTextOf(path), "V0.0.0.0") << path;
    }
}

TEST(VersionString, JoinsTheFourNumbers) {
    VersionRecord record;
    record.fileVersion = {1, 0, 3, 12};
    EXPECT_EQ(VersionString(record), "1.0.3.12");
    // Each number is printed in full decimal, and zero parts are kept.
    record.fileVersion = {65535, 0, 0, 65535};
    EXPECT_EQ(VersionString(record), "65535.0.0.65535");
}

}  // namespace
}  // namespace scopra
