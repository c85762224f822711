/*
 * Tests RunProgram, which starts a program from a path and an argument list and either waits for
 * its exit code or does not wait. Each test works in its own temporary folder, named from the
 * process id and the test name and removed in TearDown. Failing starts give -1, a waited program
 * gives its exit status or 128 plus the signal number, and a program not waited for leaves no
 * child to reap.
 */
#include "util/process.h"
#include "util/atomic_file.h"
#include "util/file_io.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace scopra {
namespace {

namespace fs = std::filesystem;

class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("scopra-process-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(ProcessTest, ArgumentsArePassedAsTheyAre) {
    // No shell between: blanks, quotes and "$(...)" reach the program untouched.
    const std::string tricky = "a b;$(touch x) 'q' \"d\" *";
    // The shell script receives the output path as $0 and the tricky text as $1, and printf writes
    // $1 unchanged. Had a shell parsed the arguments, "$(touch x)" would have created x in the
    // current directory, which the check below rules out.
    EXPECT_EQ(
        RunProgram("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$0\"", Path("out"), tricky}, true), 0);
    EXPECT_EQ(ReadFileBytes(Path("out")), tricky);
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(ProcessTest, WaitingGivesTheExitCode) {
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "exit 7"}, true), 7);
    // The shell kills itself with signal 9, which is expected to come back as 128 + 9 = 137.
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "kill -9 $$"}, true), 128 + 9);
}

TEST_F(ProcessTest, ProgramsThatCannotStartGiveMinusOne) {
    ASSERT_TRUE(SaveFileAtomically(Path("not-executable"), "#!/bin/sh\n"));
    for (bool wait : {false, true}) {
        EXPECT_EQ(RunProgram("/nonexistent/program", {}, wait), -1);
        EXPECT_EQ(RunProgram(Path("not-executable"), {}, wait), -1);
        // A name without a folder fails to start, so the search along PATH that execvp would make
        // is not expected.
        EXPECT_EQ(RunProgram("sh", {"-c", "exit 0"}, wait), -1);  // no search along PATH
        EXPECT_EQ(RunProgram("", {}, wait), -1);
    }
    int status = 0;
    // With -1 and WNOHANG, waitpid returns -1 only when there is no child at all, so the failed
    // starts left no process behind.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);  // nothing left to reap
}

TEST_F(ProcessTest, ProgramNotWaitedForRunsAndLeavesNoZombie) {
    // The program writes its file only after 0.2 s, so the loop below polls for up to ten seconds
    // before giving up.
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "sleep 0.2; echo done > \"$0\"", Path("done")}), 0);
    // The program is no child of ours: there is nothing to reap, now or after it ended.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(Path("done")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(Path("done")));
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

TEST_F(ProcessTest, OnlyTheStandardStreamsAreInherited) {
    // dup2 never sets close-on-exec on the new descriptor, so descriptor 37 would reach the
    // program unless RunProgram closes it. The script exits 1 if the shell can see it under
    // /proc/$$/fd.
    int leaked = dup2(open("/dev/null", O_RDONLY), 37);  // deliberately without close-on-exec
    ASSERT_EQ(leaked, 37);
    EXPECT_EQ(
        RunProgram("/bin/sh", {"-c", "if [ -e /proc/$$/fd/37 ]; then exit 1; fi; exit 0"}, true),
        0);
    close(leaked);
}

}  // namespace
}  // namespace scopra
