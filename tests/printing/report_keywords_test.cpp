// The keywords of a report file: the protocols' components and batches, each once, bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printing/report_keywords.h"

namespace scopra {
namespace {

// Each test writes small protocols with CRLF lines into a directory named after the process id, so
// concurrent runs of the binary do not share files. TearDown removes the directory.
class ReportKeywordsTest : public ::testing::Test {
  protected:
    std::string Protocol(const std::string& name, const std::string& component,
                         const std::string& batch, const std::string& tail = "") {
        const std::string path = (dir_ / name).string();
        // The unnamed stream is flushed and closed at the end of the statement, before the path is
        // returned.
        std::ofstream(path) << "[BASIC]\r\nComponent=" << component << "\r\nBatch=" << batch
                            << "\r\nResult=0\r\n"
                            << tail;
        return path;
    }
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("report-keywords-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(ReportKeywordsTest, ComponentsAndBatchesOnceInTheirOrder) {
    const std::vector<std::string> files = {
        Protocol("a.txt", "Welle_42", "7"),
        Protocol("b.txt", "Welle_42", "8"),
        // Windows-1252 bytes, blanks at the ends and a control character.
        Protocol("c.txt",
                 "  Dr\xFC"
                 "ckst\xFC"
                 "ck\t ",
                 "7"),
        Protocol("d.txt", "", "   "),
        (dir_ / "missing.txt").string(),
        // Section BASIC is read from the head of a long file.
        Protocol("e.txt", "Lager", "9", "[CURVE]\r\n" + std::string(100000, 'x') + "\r\n"),
    };
    // Welle_42 appears once though listed twice, and batch 7 appears once though three files share
    // it. The c.txt component comes out trimmed, without the tab, and as UTF-8. d.txt's blank
    // fields and the missing file add nothing.
    EXPECT_EQ(ReportKeywords(files), "Welle_42, 7, 8, Drückstück, Lager, 9");
    // An empty list of files gives an empty text.
    EXPECT_EQ(ReportKeywords({}), "");
}

TEST_F(ReportKeywordsTest, BoundedInLength) {
    std::vector<std::string> files;
    for (int i = 0; i < 50; ++i) {
        files.push_back(Protocol("p" + std::to_string(i) + ".txt", "Bauteil" + std::to_string(i),
                                 "Charge" + std::to_string(i)));
    }
    const std::string keywords = ReportKeywords(files, 40);
    // "Bauteil0, Charge0, Bauteil1, Charge1" is 36 characters. Adding ", Bauteil2" would make 46,
    // above the limit of 40, so only whole entries are kept.
    EXPECT_EQ(keywords, "Bauteil0, Charge0, Bauteil1, Charge1");
    // Without a limit, the text stays within 512 bytes even for 50 files.
    EXPECT_LE(ReportKeywords(files).size(), 512U);
}

}  // namespace
}  // namespace scopra
