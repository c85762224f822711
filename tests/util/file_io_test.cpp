/*
 * Tests reading whole files with ReadFileBytes and saving them by replacement with
 * SaveFileAtomically, in the scratch folder that ScratchFolderTest provides. Each save is checked
 * by reading it back and by listing the folder with Names(), which shows that no temporary file is
 * left behind. Reads are checked for their error text, their size limit and their refusal of
 * anything but regular files. Saves are checked for modes, links, missing folders, folders and a
 * write that fails partway.
 */
#include "util/file_io.h"
#include "util/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fifo_deadline.h"
#include "file_size_limit.h"
#include "scratch_folder_test.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ScratchFolderTest {
  protected:
    // Permission bits of the path: 07777 keeps the set-id, sticky and rwx bits and drops the file
    // type.
    static mode_t Mode(const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
};

TEST_F(FileIoTest, WritesAndReadsBytes) {
    // The length 16 is given because the text holds a NUL byte that would otherwise end it; CRLF,
    // NUL and 0xff must all come back unchanged.
    const std::string bytes("line 1\r\n\0binary\xff", 16);
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(Path("p.txt"), bytes, &error)) << error;
    EXPECT_EQ(ReadFileBytes(Path("p.txt")), bytes);
    // Saving an empty string leaves an empty file rather than removing it.
    ASSERT_TRUE(SaveFileAtomically(Path("p.txt"), "", &error)) << error;
    EXPECT_EQ(ReadFileBytes(Path("p.txt")), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"p.txt"});
}

TEST_F(FileIoTest, ReadErrorsAreReported) {
    std::string error;
    EXPECT_FALSE(ReadFileBytes(Path("missing"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes(folder_.string()));
}

// A file above the limit is refused before anything is read: a sparse file of gigabytes costs
// nothing.
TEST_F(FileIoTest, RefusesFilesAboveTheLimit) {
    ASSERT_TRUE(SaveFileAtomically(Path("ten"), "0123456789"));
    EXPECT_EQ(ReadFileBytes(Path("ten"), nullptr, 10), "0123456789");
    std::string error;
    EXPECT_FALSE(ReadFileBytes(Path("ten"), &error, 9));
    // The limit is given in bytes but printed in whole MiB, so 9 bytes reads as 0.
    EXPECT_EQ(error, "cannot read " + Path("ten") + ": too large (more than 0 MiB)");

    // 4 << 30 bytes is 4 GiB; the file stays sparse, and a read with the default limit of 64 MiB
    // must fail from the size alone.
    ASSERT_EQ(::truncate(Path("ten").c_str(), off_t{4} << 30), 0);
    EXPECT_FALSE(ReadFileBytes(Path("ten"), &error));
    EXPECT_EQ(error, "cannot read " + Path("ten") + ": too large (more than 64 MiB)");
}

// A pipe without a writer would block the reader for ever and /dev/zero never ends; a link
// to a regular file is read as the file.
TEST_F(FileIoTest, ReadsRegularFilesOnly) {
    ASSERT_EQ(mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    // Made before the reads, so that a read that opens the pipe is freed after the deadline and
    // fails instead of hanging.
    const test::FifoDeadline deadline(Path("pipe.txt"));
    fs::create_symlink("/dev/zero", Path("zero.txt"));
    for (const char* name : {"pipe.txt", "zero.txt"}) {
        std::string error;
        EXPECT_FALSE(ReadFileBytes(Path(name), &error)) << name;
        EXPECT_EQ(error, "cannot open " + Path(name) + ": not a regular file");
    }
    ASSERT_TRUE(SaveFileAtomically(Path("p.txt"), "bytes"));
    fs::create_symlink(Path("p.txt"), Path("link.txt"));
    EXPECT_EQ(ReadFileBytes(Path("link.txt")), "bytes");
}

TEST_F(FileIoTest, KeepsPermissionsAndNewFilesFollowTheMask) {
    ASSERT_TRUE(SaveFileAtomically(Path("old"), "old"));
    chmod(Path("old").c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomically(Path("old"), "new"));
    EXPECT_EQ(Mode(Path("old")), 0640u);

    // With the mask 022 a new file gets 0644; the old mask is put back afterwards.
    mode_t mask = umask(022);
    ASSERT_TRUE(SaveFileAtomically(Path("fresh"), "x"));
    umask(mask);
    EXPECT_EQ(Mode(Path("fresh")), 0644u);
}

TEST_F(FileIoTest, ALinkAtThePathIsReplacedNotWrittenThrough) {
    ASSERT_TRUE(SaveFileAtomically(Path("target"), "old"));
    fs::create_symlink(Path("target"), Path("link"));
    ASSERT_TRUE(SaveFileAtomically(Path("link"), "new"));
    EXPECT_FALSE(fs::is_symlink(Path("link")));
    EXPECT_EQ(ReadFileBytes(Path("link")), "new");
    EXPECT_EQ(ReadFileBytes(Path("target")), "old");
}

TEST_F(FileIoTest, MissingFolderFails) {
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(Path("no/such/folder/p.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Names().empty());
}

TEST_F(FileIoTest, FailedWriteLeavesTheOldFileAsItWas) {
    ASSERT_TRUE(SaveFileAtomically(Path("p.txt"), "old contents"));
    // A file-size limit makes the write fail even for root; the signal it raises is ignored.
    test::FileSizeLimit limit(4);
    ASSERT_TRUE(limit.Active());
    std::string error;
    bool written = SaveFileAtomically(Path("p.txt"), std::string(1000, 'n'), &error);
    // Lifted right after the write, so that nothing else the test does runs under the 4-byte
    // limit.
    limit.Lift();

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(Path("p.txt")), "old contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"p.txt"});
}

TEST_F(FileIoTest, AFolderIsNotReplaced) {
    fs::create_directories(Path("dir"));
    EXPECT_FALSE(SaveFileAtomically(Path("dir"), "x"));
    EXPECT_TRUE(fs::is_directory(Path("dir")));
    EXPECT_EQ(Names(), std::vector<std::string>{"dir"});
}

}  // namespace
}  // namespace scopra
