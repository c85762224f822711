#include "frame/single_instance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace scopra {
namespace {

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    std::string file = (std::filesystem::temp_directory_path() /
                        ("scopra-lock-test-" + std::to_string(::getpid())))
                           .string();
    {
        SingleInstanceLock first(file);
        ASSERT_TRUE(first.TryAcquire());
        EXPECT_TRUE(first.Held());
        SingleInstanceLock second(file);
        EXPECT_FALSE(second.TryAcquire());
        EXPECT_FALSE(second.Held());
    }
    SingleInstanceLock third(file);
    EXPECT_TRUE(third.TryAcquire());
    std::filesystem::remove(file);
}

TEST(SingleInstance, LockFileThatCannotBeCreatedDoesNotBlockTheStart) {
    SingleInstanceLock lock("/nonexistent-folder/Tarvex");
    EXPECT_TRUE(lock.TryAcquire());
}

// Sets or clears environment variables for one test and restores them at its end.
class ScopedEnvironment {
  public:
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Without a runtime folder the lock lies in a folder of the user's own, never in a folder
// all users share; a folder another user could have made or can enter is refused.
TEST(SingleInstance, WithoutARuntimeFolderTheLockIsPrivateToTheUser) {
    namespace fs = std::filesystem;
    const fs::path temp =
        fs::temp_directory_path() / ("scopra-lock-folders-" + std::to_string(::getpid()));
    fs::remove_all(temp);
    fs::create_directories(temp);
    ScopedEnvironment env;
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    env.Set("TMPDIR", temp.string());
    env.Set("XDG_CACHE_HOME", (temp / "cache").string());
    const std::string own = (temp / ("Tarvex-" + std::to_string(geteuid()))).string();
    const std::string cached = (temp / "cache" / "Tarvex").string();

    EXPECT_EQ(SingleInstanceLock::DefaultLockFile(), own + "/Tarvex");
    EXPECT_EQ(ModeOf(own), 0700u);
    SingleInstanceLock first(SingleInstanceLock::DefaultLockFile());
    EXPECT_TRUE(first.TryAcquire());
    EXPECT_FALSE(SingleInstanceLock().TryAcquire());  // the default is the same file

    // Open to others, or a link to a folder elsewhere: the cache folder takes its place.
    chmod(own.c_str(), 0777);
    EXPECT_EQ(SingleInstanceLock::DefaultLockFile(), cached + "/Tarvex");
    EXPECT_EQ(ModeOf(cached), 0700u);
    fs::remove_all(own);
    fs::create_directories(temp / "elsewhere");
    chmod((temp / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(temp / "elsewhere", own);
    EXPECT_EQ(SingleInstanceLock::DefaultLockFile(), cached + "/Tarvex");

    // A runtime folder is used only when it is private as well.
    env.Set("XDG_RUNTIME_DIR", (temp / "elsewhere").string());
    EXPECT_EQ(SingleInstanceLock::DefaultLockFile(), (temp / "elsewhere" / "Tarvex").string());
    chmod((temp / "elsewhere").c_str(), 0755);
    EXPECT_EQ(SingleInstanceLock::DefaultLockFile(), cached + "/Tarvex");

    // Made by another user (only root can stage that).
    if (geteuid() == 0) {
        fs::remove(own);
        fs::create_directory(own);
        chmod(own.c_str(), 0700);
        ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(IsPrivateFolder(own, true));
    }
    fs::remove_all(temp);
}

}  // namespace
}  // namespace scopra
