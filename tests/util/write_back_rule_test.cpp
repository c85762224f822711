#include "util/write_back_rule.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "scratch_folder_test.h"
#include "util/file_lock.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;

class WriteBackRuleTest : public ScratchFolderTest {};

constexpr uid_t kNobody = 65534;

// The rule's answer for `path` as seen by the user `nobody` (the superuser may write
// anything): asked in a child process that becomes that user. No value in the outer optional
// when the child could not switch.
std::optional<std::optional<std::string>> AsNobody(const std::string& path) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(2);
        const std::optional<std::string> refusal = WriteBackRefusal(path);
        const std::string answer = refusal ? "refused:" + *refusal : "allowed";
        const bool sent =
            write(pipeFds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        _exit(sent ? 0 : 3);
    }
    close(pipeFds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    if (answer == "allowed")
        return std::optional<std::string>();
    return answer.rfind("refused:", 0) == 0 ? std::optional<std::string>(answer.substr(8))
                                            : std::nullopt;
}

TEST_F(WriteBackRuleTest, WhatTheCallerMayReplaceAndWhyNot) {
    Write(Path("ok.txt"), "x");
    Write(Path("readonly.txt"), "x");
    ASSERT_EQ(chmod(Path("readonly.txt").c_str(), 0444), 0);
    ASSERT_EQ(symlink("ok.txt", Path("link.txt").c_str()), 0);
    ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0666), 0);
    fs::create_directory(Path("dir.txt"));
    Write(Path("linked.txt"), "x");
    ASSERT_EQ(link(Path("linked.txt").c_str(), Path("second name.txt").c_str()), 0);
    const struct {
        const char* name;
        std::optional<std::string> refusal;
    } cases[] = {
        {"ok.txt", std::nullopt},
        {"readonly.txt", "write-protected"},  // for the superuser too
        {"link.txt", "a symbolic link"},
        {"fifo.txt", "not a regular file"},
        {"dir.txt", "not a regular file"},
        {"missing.txt", std::strerror(ENOENT)},
        {"linked.txt", "2 hard links (replacing it would split them)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteBackRefusal(Path(c.name)), c.refusal) << c.name;

    // The locked write-back of the plug-ins follows the same rule, with the same reason.
    std::string error;
    EXPECT_FALSE(LockedFile::Open(Path("linked.txt"), &error));
    EXPECT_NE(error.find("2 hard links"), std::string::npos) << error;
    EXPECT_EQ(Read(Path("linked.txt")), "x");
}

// Folder, owner and permissions as another user sees them (needs the superuser to become one;
// as an ordinary user only the read-only folder can be shown).
TEST_F(WriteBackRuleTest, AnotherUsersFilesAndFolders) {
    fs::create_directory(Path("ro"));
    Write(Path("ro/p.txt"), "x");
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(Path("ro").c_str(), 0555), 0);
        EXPECT_EQ(WriteBackRefusal(Path("ro/p.txt")),
                  "its folder is not writable (" + std::string(std::strerror(EACCES)) + ")");
        ASSERT_EQ(chmod(Path("ro").c_str(), 0755), 0);
        GTEST_SKIP() << "the other cases need the superuser to become another user";
    }
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    // nobody's own protocol in the superuser's folder that only the superuser may write.
    ASSERT_EQ(chmod(Path("ro").c_str(), 0755), 0);
    ASSERT_EQ(chown(Path("ro/p.txt").c_str(), kNobody, kNobody), 0);
    // The superuser's protocols in a folder everybody may write.
    Write(Path("theirs.txt"), "x");
    ASSERT_EQ(chmod(Path("theirs.txt").c_str(), 0644), 0);
    Write(Path("shared.txt"), "x");
    ASSERT_EQ(chmod(Path("shared.txt").c_str(), 0666), 0);
    Write(Path("mine.txt"), "x");
    ASSERT_EQ(chown(Path("mine.txt").c_str(), kNobody, kNobody), 0);

    const struct {
        const char* name;
        std::optional<std::string> refusal;
    } cases[] = {
        {"ro/p.txt", "its folder is not writable (" + std::string(std::strerror(EACCES)) + ")"},
        {"theirs.txt", "not writable by the caller (" + std::string(std::strerror(EACCES)) + ")"},
        {"shared.txt", "owned by another user (its owner could not be kept)"},
        {"mine.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<std::optional<std::string>> answer = AsNobody(Path(c.name));
        ASSERT_TRUE(answer) << "could not become nobody";
        EXPECT_EQ(*answer, c.refusal) << c.name;
    }
}

}  // namespace
}  // namespace scopra
