/*
 * Tests LockedFile, which opens an existing regular file of the caller's and holds an exclusive
 * lock on it, and UpdateFile, which reads, changes and writes back a file under such a lock. Open
 * must refuse links, write-protected files, folders and FIFOs, and a second Open waits for the
 * lock or gives up after its timeout. Replace puts a new file under the same name and keeps owner,
 * group and mode. It refuses when the locked file is no longer the one the path names. Threads
 * stand in for concurrent writers.
 */
#include "util/file_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fifo_deadline.h"
#include "scratch_folder_test.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class FileLockTest : public ScratchFolderTest {};

TEST_F(FileLockTest, OnlyTheCallersOwnRegularFilesAreOpened) {
    std::string error;
    EXPECT_FALSE(LockedFile::Open(Path("missing"), &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    Write(Path("target"), "x");
    ASSERT_EQ(symlink("target", Path("link").c_str()), 0);
    EXPECT_FALSE(LockedFile::Open(Path("link"), &error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;

    Write(Path("readonly"), "x");
    ASSERT_EQ(chmod(Path("readonly").c_str(), 0444), 0);
    EXPECT_FALSE(LockedFile::Open(Path("readonly"), &error));
    // A file the caller may not write is refused at Open already, before any Replace.
    EXPECT_NE(error.find("write-protected"), std::string::npos) << error;

    // Neither a folder nor a FIFO (which would block a plain open).
    fs::create_directory(Path("dir"));
    EXPECT_FALSE(LockedFile::Open(Path("dir")));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0666), 0);
    const test::FifoDeadline deadline(Path("fifo"));
    EXPECT_FALSE(LockedFile::Open(Path("fifo"), &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(FileLockTest, TheLockExcludesOthersUntilReleased) {
    Write(Path("f"), "x");
    std::optional<LockedFile> first = LockedFile::Open(Path("f"));
    ASSERT_TRUE(first);
    std::string error;
    // The 30 ms timeout lets the second Open give up while the first still holds the lock; once
    // reset releases it, the same call succeeds.
    EXPECT_FALSE(LockedFile::Open(Path("f"), &error, milliseconds(30)));
    EXPECT_NE(error.find("cannot lock"), std::string::npos) << error;
    first.reset();
    EXPECT_TRUE(LockedFile::Open(Path("f"), nullptr, milliseconds(30)));
}

TEST_F(FileLockTest, ALockOnAReplacedFileIsStaleAndTheNewFileIsLocked) {
    Write(Path("f"), "old");
    std::optional<LockedFile> first = LockedFile::Open(Path("f"));
    ASSERT_TRUE(first);
    std::optional<std::string> seen;
    std::thread second([&] {
        // Waits on the old file, which the first holder replaces.
        std::optional<LockedFile> locked = LockedFile::Open(Path("f"));
        if (locked)
            seen = locked->Read();
    });
    // Gives the thread time to reach its wait on the old file before Replace runs.
    std::this_thread::sleep_for(milliseconds(20));
    ASSERT_TRUE(first->Replace("new"));
    first.reset();
    second.join();
    EXPECT_EQ(seen, "new");
}

TEST_F(FileLockTest, ReplacingKeepsOwnerGroupAndMode) {
    Write(Path("f"), "old");
    ASSERT_EQ(chmod(Path("f").c_str(), 0604), 0);
    // Only root may give the file another owner, so the ids are set and checked only then; 0604
    // gives group and others different bits, so a mode rebuilt from defaults would show.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(Path("f").c_str(), 4321, 5432), 0);
    }
    std::optional<LockedFile> file = LockedFile::Open(Path("f"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Read(), "old");
    std::string error;
    ASSERT_TRUE(file->Replace("new", &error)) << error;
    struct stat info {};
    ASSERT_EQ(stat(Path("f").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 5432u);
    }
    EXPECT_EQ(Read(Path("f")), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

TEST_F(FileLockTest, AFileDeletedOrReplacedMeanwhileIsNotWritten) {
    Write(Path("f"), "old");
    std::optional<LockedFile> file = LockedFile::Open(Path("f"));
    ASSERT_TRUE(file);
    ASSERT_EQ(unlink(Path("f").c_str()), 0);
    std::string error;
    // The file was unlinked after Open, so Replace must fail and must not bring the name back.
    EXPECT_FALSE(file->Replace("new", &error));
    EXPECT_NE(error.find("removed"), std::string::npos) << error;
    EXPECT_TRUE(Names().empty());

    Write(Path("f"), "old");
    file = LockedFile::Open(Path("f"));
    ASSERT_TRUE(file);
    Write(Path("g"), "someone else's");
    ASSERT_EQ(rename(Path("g").c_str(), Path("f").c_str()), 0);
    EXPECT_FALSE(file->Replace("new", &error));
    EXPECT_EQ(Read(Path("f")), "someone else's");
    EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

TEST_F(FileLockTest, UpdatesFromSeveralWritersAllLand) {
    // A counter that two writers raise fifty times each, through descriptors of their own.
    auto raise = [this] {
        for (int i = 0; i < 50; ++i) {
            UpdateFile(
                Path("counter"),
                [](const std::optional<std::string>& old) -> std::optional<std::string> {
                    // Each update reads the counter and writes it plus one, starting at 1 when the
                    // file is missing; an update lost between the two writers would end below 2 ×
                    // 50 = 100.
                    return std::to_string(old ? std::stoi(*old) + 1 : 1);
                },
                nullptr, /*flushToDisk=*/false);
        }
    };
    std::thread first(raise);
    std::thread second(raise);
    first.join();
    second.join();
    EXPECT_EQ(Read(Path("counter")), "100");
    EXPECT_EQ(Names(), std::vector<std::string>{"counter"});
}

TEST_F(FileLockTest, UpdateCreatesAMissingFileAndMayLeaveAFileAsItIs) {
    auto keep = [](const std::optional<std::string>&) -> std::optional<std::string> {
        return std::nullopt;
    };
    // A changer that returns nullopt writes nothing, so a missing file is not created.
    EXPECT_TRUE(UpdateFile(Path("f"), keep));
    EXPECT_FALSE(fs::exists(Path("f")));
    EXPECT_TRUE(UpdateFile(Path("f"), [](const std::optional<std::string>& old) {
        return std::optional<std::string>(old ? "changed" : "created");
    }));
    EXPECT_EQ(Read(Path("f")), "created");
    EXPECT_TRUE(UpdateFile(Path("f"), keep));
    EXPECT_EQ(Read(Path("f")), "created");

    // After chmod 0444 the update must fail and leave the contents as they were.
    ASSERT_EQ(chmod(Path("f").c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(UpdateFile(
        Path("f"),
        [](const std::optional<std::string>&) { return std::optional<std::string>("x"); }, &error));
    EXPECT_EQ(Read(Path("f")), "created");
}

}  // namespace
}  // namespace scopra
