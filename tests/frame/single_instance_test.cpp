#include "frame/single_instance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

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

}  // namespace
}  // namespace scopra
