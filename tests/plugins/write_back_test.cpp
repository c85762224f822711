// Writing the Integral result back into protocols under real-world conditions: two exports
// at once, protocols the user may not change, values that have no number form, temporary
// files left by a killed run, long names and protocols deleted during an export.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include <scopra/plugin_contract.h>
#include "../util/file_size_limit.h"
#include "plugin_test_support.h"
#include "plugins/common/export_tools.h"
#include "plugins/integral/integral_judge.h"
#include "protocol/load_protocol.h"

namespace scopra::integral {
namespace {

using test::CrLf;
using test::LoadedPlugin;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// A straight line from (0, 0) to (10, 2): area 10, width 10.
const std::string kLine =
    CrLf({"[BASIC]", "Result=0", "Component=Shaft 12", "UnitX=mm", "UnitY=N",
          "Curve=10 2 10 2 0 0 10 2", "[CHART]", "Param=0 0 1 1 0 0 2", "Row1=0 0 A 2"});

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct stat Stat(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::vector<std::string> Names(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : test::fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WriteBackTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }

    // The Integral library, loaded from a copy in the protocols' folder.
    TarvexExportExFunction Integral(const std::string& settings = "") {
        plugin_.emplace(test::PluginFolder() + "Integral.so", folder_, "Integral.so", settings);
        EXPECT_TRUE(plugin_->Loaded());
        return plugin_->Entry<TarvexExportExFunction>(kTarvexExportExName);
    }
    std::string Protocol(const std::string& content, const std::string& name = "p.txt") {
        std::string path = folder_ / name;
        WriteFile(path, content);
        return path;
    }

    TempFolder folder_;
    std::optional<LoadedPlugin> plugin_;
};

TEST_F(WriteBackTest, TwoExportsAtOnceBothLandInEveryProtocol) {
    constexpr int kProtocols = 40;
    std::vector<std::string> paths;
    for (int i = 0; i < kProtocols; ++i)
        paths.push_back(Protocol(kLine, "p" + std::to_string(i) + ".txt"));
    IntegralSettings wide;
    wide.maxArea = 100;  // area 10: in order
    IntegralSettings narrow;
    narrow.maxArea = 5;  // not in order
    narrow.areaLabel = "Narrow";
    // Each run has its own export tools, and so its own descriptors and locks, as two
    // processes would. Both go through the protocols in the same order, so that they meet on
    // nearly every one.
    auto run = [&paths](const IntegralSettings& settings) {
        plugin::ExportTools tools;
        for (const std::string& path : paths)
            JudgeProtocol(tools, path, settings, "");
    };
    std::thread first(run, std::cref(wide));
    std::thread second(run, std::cref(narrow));
    first.join();
    second.join();
    for (const std::string& path : paths) {
        std::string text = ReadFile(path).value_or("");
        EXPECT_NE(text.find("\r\nPlugins=2\r\n"), std::string::npos) << path;
        EXPECT_EQ(Count(text, "Value2=3 100.000000 "), 1u) << path;
        EXPECT_EQ(Count(text, "Value3=3 10.000000 N\xB7mm Narrow"), 1u) << path;
        // The bad verdict marks the protocol, whichever result landed first.
        EXPECT_NE(text.find("\r\nResult=2\r\n"), std::string::npos) << path;
    }
    EXPECT_EQ(Names(folder_).size(), size_t{kProtocols}) << "no temporary file stays";
}

TEST_F(WriteBackTest, ProtocolsTheUserMayNotChangeStayUntouched) {
    TarvexExportExFunction judge = Integral();
    ASSERT_NE(judge, nullptr);

    // Write-protected: untouched, also for the superuser.
    std::string readOnly = Protocol(kLine, "readonly.txt");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    judge(readOnly.c_str(), nullptr, 0);
    EXPECT_EQ(ReadFile(readOnly), kLine);
    EXPECT_EQ(Stat(readOnly).st_mode & 07777, 0444u);

    // A symlink to a protocol is not written through, nor replaced.
    std::string target = Protocol(kLine, "target.txt");
    std::string link = folder_ / "link.txt";
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
    judge(link.c_str(), nullptr, 0);
    EXPECT_EQ(ReadFile(target), kLine);
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));

    // A protocol that is judged keeps its mode (and, where the caller may set them, its
    // owner and group).
    std::string shared = Protocol(kLine, "shared.txt");
    ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(shared.c_str(), 12345, 23456), 0);
    }
    judge(shared.c_str(), nullptr, 0);
    EXPECT_NE(ReadFile(shared).value_or("").find("[PLUGIN1]"), std::string::npos);
    struct stat info = Stat(shared);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    if (root) {
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 23456u);
    }
}

TEST_F(WriteBackTest, AProtocolOfAnotherOwnerIsNotTakenOver) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to run as the superuser to become another user";
    // A protocol of the superuser that everybody may write, in a folder everybody may write:
    // another user could rename a file of their own over it, but the protocol would then
    // belong to them. It is left as it is.
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0777), 0);
    std::string path = Protocol(kLine);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool switched = setgid(65534) == 0 && setuid(65534) == 0;
        plugin::ExportTools tools;
        bool written = switched && JudgeProtocol(tools, path, IntegralSettings{}, "");
        _exit(!switched ? 2 : written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), kLine);
    EXPECT_EQ(Stat(path).st_uid, 0u);
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"p.txt"});
}

TEST_F(WriteBackTest, ValuesWithoutANumberFormAreLeftOutAndTheCurveIsNotInOrder) {
    // 1e305: the plug-ins read numbers without an exponent. Raw values of 32767 scaled by it
    // lie beyond the largest double.
    const std::string huge = "1" + std::string(305, '0');
    struct Case {
        const char* what;
        std::string protocol;
        std::vector<int> written;  // the value slots that must be there
    };
    const Case cases[] = {
        // Y scaled beyond the largest double, both ways: the area is not a number.
        {"infinite points",
         CrLf({"[BASIC]", "Result=0", "UnitX=mm", "UnitY=N", "[CHART]",
               "Param=0 0 1 " + huge + " 0 0 3", "Row1=0 7FFF 1 8000 2 7FFF"}),
         {1, 2, 5, 6}},
        // An infinite reference level (the largest Y plus the offset): area and reference
        // have no number form.
        {"infinite reference",
         CrLf({"[BASIC]", "Result=0", "UnitX=mm", "UnitY=N", "Curve=0 0 0 0 0 0 0 " + huge + "00",
               "[CHART]", "Param=0 0 1 1 0 0 2", "Row1=0 0 1 1"}),
         {1, 2, 6}},
        // Widths beyond the largest double.
        {"infinite width",
         CrLf({"[BASIC]", "Result=0", "UnitX=mm", "UnitY=N", "[CHART]",
               "Param=0 0 " + huge + " 1 0 0 2", "Row1=8000 0 7FFF 0"}),
         {1, 2, 5}},
    };
    // The reference is the largest Y of the header plus an offset near the largest double.
    TarvexExportExFunction judge = Integral(CrLf({"[DEFAULT]", "Style=4", "Offset=1.7e308"}));
    ASSERT_NE(judge, nullptr);
    for (const Case& c : cases) {
        std::string path = Protocol(c.protocol);
        judge(path.c_str(), nullptr, 0);
        std::string text = ReadFile(path).value_or("");
        EXPECT_EQ(text.find("nan"), std::string::npos) << c.what << "\n" << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << c.what << "\n" << text;
        EXPECT_NE(text.find("[PLUGIN1]\r\nResult=1 Integral"), std::string::npos) << c.what;
        EXPECT_NE(text.find("\r\nResult=2\r\n"), std::string::npos) << c.what;

        // What the viewer reads back is the number that was written.
        MeasurementProtocol protocol = LoadProtocol(path);
        ASSERT_EQ(protocol.plugins.size(), 1u) << c.what;
        EXPECT_EQ(protocol.plugins[0].result, 1) << c.what;
        std::vector<int> slots;
        for (int k = 0; k < 6; ++k) {
            if (protocol.plugins[0].values[k].has_value())
                slots.push_back(k + 1);
        }
        EXPECT_EQ(slots, c.written) << c.what << "\n" << text;
    }
}

TEST_F(WriteBackTest, StaleTemporaryFilesAreRemovedAndLongNamesWork) {
    TarvexExportExFunction judge = Integral();
    ASSERT_NE(judge, nullptr);
    // Left by a run that was killed ten minutes ago, and one of a run still writing.
    const std::string stale = folder_ / ".scopra-a1B2c3.tmp";
    const std::string fresh = folder_ / ".scopra-d4E5f6.tmp";
    const std::string foreign = folder_ / ".scopra-notes.txt";
    WriteFile(stale, "half");
    WriteFile(fresh, "half");
    WriteFile(foreign, "mine");
    struct timeval old[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
    ASSERT_EQ(utimes(stale.c_str(), old), 0);
    ASSERT_EQ(utimes(foreign.c_str(), old), 0);

    // A name of 250 characters, as long as a folder allows but for five.
    std::string longName = std::string(246, 'n') + ".txt";
    std::string path = Protocol(kLine, longName);
    judge(path.c_str(), nullptr, 0);
    EXPECT_NE(ReadFile(path).value_or("").find("[PLUGIN1]"), std::string::npos);
    EXPECT_FALSE(test::fs::exists(stale));
    EXPECT_TRUE(test::fs::exists(fresh));
    EXPECT_TRUE(test::fs::exists(foreign));
}

TEST_F(WriteBackTest, AProtocolDeletedDuringTheExportDoesNotComeBack) {
    std::string path = Protocol(kLine);
    plugin::ExportTools tools;
    ASSERT_TRUE(tools.OpenProtocolForUpdate(path));
    tools.WritePluginResult("Integral", 0, "");
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_FALSE(tools.CloseProtocol());
    EXPECT_TRUE(Names(folder_).empty());

    // Nor does one replaced by another program meanwhile get overwritten.
    Protocol(kLine);
    ASSERT_TRUE(tools.OpenProtocolForUpdate(path));
    tools.WritePluginResult("Integral", 0, "");
    Protocol("[BASIC]\r\nResult=1\r\n", "other.txt");
    ASSERT_EQ(rename((folder_ / "other.txt").c_str(), path.c_str()), 0);
    EXPECT_FALSE(tools.CloseProtocol());
    EXPECT_EQ(ReadFile(path), "[BASIC]\r\nResult=1\r\n");
}

TEST_F(WriteBackTest, AFullDiskLeavesTheProtocolAsItWas) {
    TarvexExportExFunction judge = Integral();
    ASSERT_NE(judge, nullptr);
    // Room for a protocol but not for the judged one: writing beyond the limit fails as on
    // a full disk (the signal that would end the process is ignored, as a full disk sends
    // none).
    std::string path = Protocol(kLine + std::string(500, ';') + "\r\n");
    const std::string before = ReadFile(path).value_or("");
    test::FileSizeLimit limit(kLine.size() + 50);
    ASSERT_TRUE(limit.Active());
    judge(path.c_str(), nullptr, 0);
    limit.Lift();
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Names(folder_), (std::vector<std::string>{"Integral.ini", "Integral.so", "p.txt"}));
}

}  // namespace
}  // namespace scopra::integral
