// A generated archive with odd protocols beside it, the index of it in a real file (or a
// private PostgreSQL database), and the comparison of a search through the index with the
// walk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/index_location.h"
#include "archive/indexed_search.h"

namespace scopra::testing {

// The PostgreSQL connection string of the test server, or empty.
std::string PostgresUnderTest();

// A new empty database of its own on the test server for one test, dropped with it.
class PrivateDatabase {
  public:
    PrivateDatabase();
    ~PrivateDatabase();
    PrivateDatabase(const PrivateDatabase&) = delete;
    PrivateDatabase& operator=(const PrivateDatabase&) = delete;
    const std::string& Connection() const { return connection_; }

  private:
    std::string name_;
    std::string connection_;
};

class IndexFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Root() const { return root_; }  // the data directory, with "/"
    std::string IndexFile() const { return work_ + "index.sqlite"; }
    std::string Work() const { return work_; }

    // Writes `count` generated protocols and the odd files below Root().
    void WriteArchive(int count, uint64_t seed);
    // Writes a file below Root() (folders made as needed).
    void Write(const std::string& relative, const std::string& bytes);
    // Sets every folder's and file's time an hour back, so that the index may keep them as
    // fresh (times of the last seconds are never kept).
    void Age();

    // Every row of both searches, field by field and in order, and the unreadable files.
    void ExpectSameAsWalk(const SearchCriteria& criteria, IndexStore& store,
                          const std::string& what);
    SearchCriteria Criteria() const;

  private:
    std::string root_;
    std::string work_;
};

// A protocol's text with the BASIC keys given.
std::string ProtocolText(int32_t time, int32_t result, const std::string& caption = "Station",
                         const std::string& remark = "");

}  // namespace scopra::testing
