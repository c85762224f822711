// A throw-away archive folder for the selection tests: protocol files written by hand, so each
// test shows exactly the case it is about.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../util/fifo_deadline.h"
#include "util/dates.h"

namespace scopra::testing {

// The packed protocol time of a day and hour.
inline int32_t At(int year, int month, int day, int hour) {
    DateRecord record;
    record.year = static_cast<int16_t>(year);
    record.month = static_cast<int16_t>(month);
    record.day = static_cast<int16_t>(day);
    record.hour = static_cast<int16_t>(hour);
    return DateRecordToSeconds(record);
}

class ArchiveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("scopra-selection-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                 "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        pipeDeadlines_.clear();
        std::filesystem::remove_all(root_);
    }

    // The data directory, with a trailing "/".
    std::string Root() const { return root_.string() + "/"; }

    // Writes `text` to Root()/relativePath, creating the folders on the way.
    std::string WriteFile(const std::string& relativePath, std::string_view text) const {
        const std::filesystem::path path = root_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path.string();
    }

    void MakeFolder(const std::string& relativePath) const {
        std::filesystem::create_directories(root_ / relativePath);
    }

    // What a hostile or careless archive may hold under a protocol's name: a named pipe with
    // no writer (a reader that opens or reads it blocks) and a link to a device without end.
    std::string MakePipe(const std::string& relativePath) const {
        const std::filesystem::path path = root_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        pipeDeadlines_.push_back(std::make_unique<test::FifoDeadline>(path.string()));
        return path.string();
    }
    std::string MakeEndlessLink(const std::string& relativePath) const {
        const std::filesystem::path path = root_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink("/dev/zero", path);
        return path.string();
    }

    // A protocol with a BASIC section and a curve behind it.
    std::string WriteProtocol(const std::string& relativePath, int32_t time, int32_t result = 0,
                              std::string_view extraBasic = "") const {
        std::string text = "[BASIC]\r\nResult=" + std::to_string(result) +
                           "\r\nTime=" + std::to_string(time) + "\r\n" + std::string(extraBasic) +
                           "[CHART]\r\nParam=0 0 1 1 0 0 2\r\nRow1=0001 0002 0003 0004\r\n";
        return WriteFile(relativePath, text);
    }

  private:
    std::filesystem::path root_;
    mutable std::vector<std::unique_ptr<test::FifoDeadline>> pipeDeadlines_;
};

}  // namespace scopra::testing
