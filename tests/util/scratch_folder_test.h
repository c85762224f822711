// A fresh folder of its own for each test of files written, locked and read.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scopra {

// Fixture to derive from: SetUp makes an empty folder named after the suite, the process id and
// the test, and TearDown deletes it with everything in it.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("scopra-" + std::string(test->test_suite_name()) + "-" +
                   std::to_string(getpid()) + "-" + test->name());
        // Clears a folder left by an earlier run with the same process id and test name, so each
        // test starts empty.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Only joins the name to the folder; nothing is created.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Names in the folder, to see that no temporary file stays behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to compare against a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const std::string& path) {
        // Binary mode keeps the bytes as written, with no newline translation.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path folder_;
};

}  // namespace scopra
