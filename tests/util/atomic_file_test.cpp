/*
 * Tests the atomic file writer in a scratch folder. SaveFileAtomically writes a whole file at
 * once, and AtomicFile offers the step-by-step form of Create, Write, Finish or Commit, and
 * RenameAsNew. IsSuiteTempName and RemoveStaleTempFiles cover the temporary files the writer uses.
 * After each operation the tests check the file's mode, contents and link state, and Names shows
 * that no temporary file is left behind. Failures are forced with a read-only file, a folder, a
 * missing path, /dev/full and a file size limit.
 */
#include "util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_size_limit.h"
#include "scratch_folder_test.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ScratchFolderTest {
  protected:
    // Uses lstat, so a link is described as itself rather than its target; if the call fails the
    // zeroed info is returned.
    static struct stat Stat(const std::string& path) {
        struct stat info {};
        lstat(path.c_str(), &info);
        return info;
    }
};

// A suite name is .scopra- followed by exactly six letters or digits and then .tmp. Five or seven
// characters, a punctuation mark, another suffix, a trailing tilde or a missing leading dot all
// reject the name.
TEST(SuiteTempName, OnlyTheSuitesOwnPattern) {
    for (const char* name : {".scopra-a1B2c3.tmp", ".scopra-XXXXXX.tmp", ".scopra-000000.tmp"})
        EXPECT_TRUE(IsSuiteTempName(name)) << name;
    for (const char* name :
         {"scopra-a1B2c3.tmp", ".scopra-a1B2c.tmp", ".scopra-a1B2c34.tmp", ".scopra-a1B2c3.txt",
          ".scopra-a1B2c!.tmp", ".scopra-a1B2c3.tmp~", ".p0001.txt.a1B2c3", ""})
        EXPECT_FALSE(IsSuiteTempName(name)) << name;
}

TEST_F(AtomicFileTest, ReplacesKeepingTheModeAndCreatesWithTheUmask) {
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(Path("new"), "fresh", &error)) << error;
    // The umask can only be read by setting it, so it is set and then restored at once.
    mode_t mask = umask(022);
    umask(mask);
    // A new file gets 0666 minus the umask, for example 0644 under a umask of 022.
    EXPECT_EQ(Stat(Path("new")).st_mode & 07777, 0666u & ~mask);

    Write(Path("old"), "old");
    ASSERT_EQ(chmod(Path("old").c_str(), 0640), 0);
    // The length-3 constructor keeps the embedded zero byte, so binary content must survive
    // unchanged.
    ASSERT_TRUE(SaveFileAtomically(Path("old"), std::string("a\0b", 3), &error)) << error;
    EXPECT_EQ(Read(Path("old")), std::string("a\0b", 3));
    // Replacing an existing file keeps its mode of 0640 instead of applying the umask.
    EXPECT_EQ(Stat(Path("old")).st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"new", "old"}));
}

TEST_F(AtomicFileTest, ALinkIsReplacedAndItsTargetStaysUntouched) {
    Write(Path("target"), "protocol");
    ASSERT_EQ(symlink("target", Path("link").c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(Path("link"), "csv"));
    EXPECT_EQ(Read(Path("target")), "protocol");
    // The link itself is now a regular file holding the new content, while the file it pointed to
    // keeps its old content.
    EXPECT_TRUE(S_ISREG(Stat(Path("link")).st_mode));
    EXPECT_EQ(Read(Path("link")), "csv");

    // A dangling link does not lead the new file anywhere else either.
    ASSERT_EQ(symlink("elsewhere", Path("dangling").c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(Path("dangling"), "x"));
    // Saving through a dangling link must not create the file it names.
    EXPECT_FALSE(fs::exists(Path("elsewhere")));
}

TEST_F(AtomicFileTest, RefusesWhatItMayNotReplace) {
    std::string error;
    Write(Path("readonly"), "keep");
    ASSERT_EQ(chmod(Path("readonly").c_str(), 0444), 0);
    EXPECT_FALSE(SaveFileAtomically(Path("readonly"), "x", &error));
    // The error text names the file that could not be replaced.
    EXPECT_NE(error.find("readonly"), std::string::npos);
    EXPECT_EQ(Read(Path("readonly")), "keep");

    fs::create_directory(Path("dir"));
    EXPECT_FALSE(SaveFileAtomically(Path("dir"), "x"));
    EXPECT_FALSE(SaveFileAtomically(Path("no/such/folder/f"), "x", &error));
    EXPECT_FALSE(error.empty());
    // A path ending in a slash is refused even though the folder exists.
    EXPECT_FALSE(SaveFileAtomically(Path("dir") + "/", "x"));
    // None of the failed saves leaves a temporary file behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"dir", "readonly"}));
}

TEST_F(AtomicFileTest, NamesAsLongAsTheFolderAllows) {
    const std::string name = std::string(251, 'n') + ".txt";  // 255 characters
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(Path(name), "x", &error)) << error;
    // The second save replaces an existing file whose name already uses the folder's full length
    // limit.
    ASSERT_TRUE(SaveFileAtomically(Path(name), "y", &error)) << error;
    EXPECT_EQ(Read(Path(name)), "y");
}

TEST_F(AtomicFileTest, AFullDiskIsReportedAndLeavesNothingBehind) {
    Write(Path("f"), "old");
    // Every write of the file itself fails as on a full disk: its descriptor is made one of
    // /dev/full.
    AtomicFile file;
    ASSERT_TRUE(file.Create(Path("f")));
    EXPECT_TRUE(IsSuiteTempName(fs::path(file.TempPath()).filename().string()));
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // dup2 points the temporary file's descriptor at /dev/full, so each write fails with ENOSPC.
    ASSERT_GE(dup2(full, file.Descriptor()), 0);
    close(full);
    EXPECT_FALSE(file.Write("new"));
    EXPECT_FALSE(file.Write("more"));  // the failure sticks
    std::string error;
    // Commit reports the earlier write error with its system text.
    EXPECT_FALSE(file.Commit(true, &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    // After the failure the target keeps its old content and the temporary file is gone.
    EXPECT_EQ(Read(Path("f")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"f"});

    // The same through the whole-file form, with writes that stop half-way: a file size
    // limit fails the writes beyond it as a full disk does.
    test::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.Active());
    bool saved_ok = SaveFileAtomically(Path("f"), std::string(5000, 'n'), &error);
    // The limit is lifted right after the save so that no later file operation in the test is cut
    // short by it.
    limit.Lift();
    EXPECT_FALSE(saved_ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Read(Path("f")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

TEST_F(AtomicFileTest, AnUnfinishedFileIsRemovedAndANewOneNeverReplaces) {
    {
        AtomicFile file;
        ASSERT_TRUE(file.Create(Path("f")));
        // The object is destroyed without Finish or Commit, and its temporary file must disappear
        // with it.
        file.Write("abandoned");
    }
    EXPECT_TRUE(Names().empty());

    Write(Path("taken"), "first");
    AtomicFile file;
    ASSERT_TRUE(file.Create(Path("taken")));
    file.Write("second");
    ASSERT_TRUE(file.Finish(false));
    bool existed = false;
    // RenameAsNew refuses because the target exists, reports that through existed, and removes its
    // temporary file.
    EXPECT_FALSE(file.RenameAsNew(false, nullptr, &existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(Read(Path("taken")), "first");
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

TEST_F(AtomicFileTest, StaleTemporaryFilesOfTheSuiteAreRemoved) {
    // Access time and modification time are both set ten minutes back.
    const timeval tenMinutesAgo[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
    for (const char* name : {".scopra-aaaaaa.tmp", ".scopra-bbbbbb.tmp", ".other-cccccc.tmp",
                             "p.txt", ".scopra-dddddd.tmp.keep"}) {
        Write(Path(name), "x");
        // Only .scopra-bbbbbb.tmp keeps a fresh time, so it does not count as stale.
        if (std::string(name) != ".scopra-bbbbbb.tmp") {
            ASSERT_EQ(utimes(Path(name).c_str(), tenMinutesAgo), 0);
        }
    }
    // A link of that name is never followed nor taken for one of ours.
    ASSERT_EQ(symlink("p.txt", Path(".scopra-eeeeee.tmp").c_str()), 0);
    // Only .scopra-aaaaaa.tmp is removed. The others have a foreign prefix, a longer suffix or a
    // fresh time, or are a link.
    EXPECT_EQ(RemoveStaleTempFiles(folder_.string()), 1);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{".other-cccccc.tmp", ".scopra-bbbbbb.tmp",
                                        ".scopra-dddddd.tmp.keep", ".scopra-eeeeee.tmp", "p.txt"}));

    // Writing into the folder cleans up too.
    ASSERT_EQ(utimes(Path(".scopra-bbbbbb.tmp").c_str(), tenMinutesAgo), 0);
    // Saving any file into the folder removes the now stale temporary file as well.
    ASSERT_TRUE(SaveFileAtomically(Path("p.csv"), "x"));
    EXPECT_FALSE(fs::exists(Path(".scopra-bbbbbb.tmp")));
}

}  // namespace
}  // namespace scopra
