// Shortening a file while writers keep appending to it: without a lock, with a lock, and with
// a lock and a look whether the locked file is still the one the path names. Every entry
// written is afterwards either in the file exactly once or among those the rule dropped.
#include "util/log_shortening.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "scratch_folder_test.h"

namespace scopra {
namespace {

enum class Writer { kNoLock, kLock, kLockAndInodeCheck };

std::string Name(Writer writer) {
    switch (writer) {
        case Writer::kNoLock:
            return "without a lock";
        case Writer::kLock:
            return "with a lock";
        case Writer::kLockAndInodeCheck:
            return "with a lock and inode check";
    }
    return {};
}

// Appends one entry as a writer of that kind does: open, (lock,) one write, close.
bool Append(const std::string& path, const std::string& entry, Writer writer) {
    for (;;) {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return false;
        if (writer != Writer::kNoLock && flock(fd, LOCK_EX) != 0) {
            close(fd);
            return false;
        }
        if (writer == Writer::kLockAndInodeCheck) {
            struct stat locked {};
            struct stat named {};
            if (fstat(fd, &locked) != 0 || stat(path.c_str(), &named) != 0 ||
                locked.st_ino != named.st_ino) {
                close(fd);  // replaced while waiting for the lock: the new file is meant
                continue;
            }
        }
        const bool written =
            write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
        close(fd);
        return written;
    }
}

// The entries of `text`, one a line; also the lines that are not whole entries.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogShorteningTest : public ScratchFolderTest {};

TEST_F(LogShorteningTest, NothingAppendedWhileShorteningIsLostOrDoubled) {
    constexpr int kWriters = 3;
    constexpr int kEntriesEach = 1500;
    constexpr size_t kLimit = 3000;
    for (Writer kind : {Writer::kNoLock, Writer::kLock, Writer::kLockAndInodeCheck}) {
        const std::string path = Path("events.log");
        std::string initial;
        std::set<std::string> written;
        for (int i = 0; i < 200; ++i) {
            initial += "init-" + std::to_string(i) + "\n";
            written.insert("init-" + std::to_string(i));
        }
        Write(path, initial);

        // The rule keeps the entries that start in the last half of the limit and notes
        // which it dropped.
        std::multiset<std::string> dropped;
        LogShortening rule;
        rule.keepFrom = [&dropped](std::string_view content) -> std::optional<size_t> {
            if (content.size() <= kLimit)
                return std::nullopt;
            const size_t cut = content.find('\n', content.size() - kLimit / 2 - 1) + 1;
            for (const std::string& line : Lines(content.substr(0, cut)))
                dropped.insert(line);
            return cut;
        };
        rule.completeUpTo = [](std::string_view content) {
            const size_t end = content.rfind('\n');
            return end == std::string_view::npos ? 0 : end + 1;
        };

        std::atomic<int> running{kWriters};
        std::atomic<bool> appendFailed{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            const std::string prefix = "w" + std::to_string(w) + "-";
            for (int i = 0; i < kEntriesEach; ++i)
                written.insert(prefix + std::to_string(i));
            writers.emplace_back([&, prefix] {
                for (int i = 0; i < kEntriesEach; ++i) {
                    if (!Append(path, prefix + std::to_string(i) + "\n", kind))
                        appendFailed = true;
                    // Steady rather than all at once, so that many shortenings meet them.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                --running;
            });
        }
        int shortenings = 0;
        std::string error;
        while (running > 0) {
            const size_t before = dropped.size();
            ASSERT_TRUE(ShortenLogFile(path, rule, &error)) << Name(kind) << ": " << error;
            shortenings += dropped.size() > before;
        }
        for (std::thread& writer : writers)
            writer.join();
        EXPECT_FALSE(appendFailed) << Name(kind);
        EXPECT_GT(shortenings, 5) << Name(kind) << ": the writers were too fast to meet it";

        std::map<std::string, int> seen;
        for (const std::string& line : Lines(Read(path)))
            ++seen[line];
        for (const std::string& line : dropped)
            ++seen[line];
        int lost = 0;
        int doubled = 0;
        for (const std::string& entry : written) {
            lost += seen[entry] == 0;
            doubled += seen[entry] > 1;
        }
        EXPECT_EQ(lost, 0) << Name(kind) << " after " << shortenings << " shortenings";
        EXPECT_EQ(doubled, 0) << Name(kind);
        EXPECT_EQ(seen.size(), written.size()) << Name(kind) << ": torn or foreign lines";
        EXPECT_EQ(Names(), std::vector<std::string>{"events.log"}) << Name(kind);
        std::filesystem::remove(path);
    }
}

TEST_F(LogShorteningTest, KeepsTheCutAndRewritesWhatItKeeps) {
    const std::string path = Path("log");
    Write(path, "aaa\nbbb\nccc\nddd");
    LogShortening rule;
    rule.keepFrom = [](std::string_view content) -> std::optional<size_t> {
        return content.find('c');
    };
    rule.rewrite = [](std::string_view bytes) {
        std::string upper(bytes);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    };
    std::string error;
    EXPECT_EQ(ShortenLogFile(path, rule, &error), "CCC\nDDD") << error;
    EXPECT_EQ(Read(path), "CCC\nDDD");

    // A rule that keeps everything leaves the file itself alone.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    rule.keepFrom = [](std::string_view) { return std::optional<size_t>(); };
    EXPECT_EQ(ShortenLogFile(path, rule), "CCC\nDDD");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // What the caller may not change stays as it is.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    rule.keepFrom = [](std::string_view) { return std::optional<size_t>(1); };
    EXPECT_FALSE(ShortenLogFile(path, rule, &error));
    EXPECT_NE(error.find("write-protected"), std::string::npos) << error;
    EXPECT_EQ(Read(path), "CCC\nDDD");
}

}  // namespace
}  // namespace scopra
