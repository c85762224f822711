/*
 * Tests the path helpers against a settable base directory. MakeRelativePath and MakeAbsolutePath
 * convert between absolute paths and paths relative to that base, and ShellPathForm anchors a path
 * at the current directory and normalises it. InitDirectories derives the program, user and common
 * folders, then makes the program folder both the base and the current directory. The tests change
 * the base, environment variables and the current directory, and each test puts them back so that
 * later tests see what they saw before.
 */
#include "util/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace scopra {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
  protected:
    // SetBaseDir holds its value outside the fixture, so the base is saved before the body changes
    // it and restored in TearDown, which gtest runs even after a failed expectation.
    void SetUp() override { saved_ = BaseDir(); }
    void TearDown() override { SetBaseDir(saved_); }

  private:
    std::string saved_;
};

// base goes to SetBaseDir, in to the function under test, and out is the text expected back; both
// conversion tests use this layout.
struct Case {
    const char* base;
    const char* in;
    const char* out;
};

TEST_F(PathsTest, MakeRelativePath) {
    // Example from the table: base "/a/b/c/" and "/a/x/y" share "/a/", leaving b and c to climb
    // out of, which gives "../../" followed by "x/y". A base matches only at whole folder names,
    // and a trailing separator on the input is dropped from the result.
    const Case cases[] = {
        {"/Prog/", "/Prog/Data", "./Data"},
        {"/Prog/", "/Prog/Data/", "./Data"},
        {"/Prog/", "/Other/Data", "../Other/Data"},
        {"/Prog/", "/Program/Data", "../Program/Data"},  // a longer name is no parent
        {"/Prog/", "/prog/Data", "../prog/Data"},        // letter case counts
        {"/Prog/", "\\Prog\\Data\\Sub", "./Data/Sub"},   // Windows separators accepted
        {"/Prog/", "/Prog", "."},
        {"/Prog/", "/", ".."},
        {"/a/b/c/", "/a/x/y", "../../x/y"},
        {"/a/b/c", "/a/b/c/d", "./d"},  // a base without its separator
        {"/Prog/", "Data", "Data"},     // relative paths stay
        {"/Prog/", "./Data", "./Data"},
        {"/Prog/", "", ""},
    };
    for (const Case& c : cases) {
        SetBaseDir(c.base);
        // The base and input are streamed into the message so that a failing row can be told
        // apart.
        EXPECT_EQ(MakeRelativePath(c.in), c.out) << c.base << " " << c.in;
    }
}

TEST_F(PathsTest, MakeAbsolutePath) {
    // Example: base "/a/b/c/" with "../../x" removes c and b, giving "/a/x"; extra ".." steps stop
    // at "/". Backslashes are read as separators, and a name that does not start with "." or ".."
    // comes back unchanged.
    const Case cases[] = {
        {"/Prog/", "./Data", "/Prog/Data"},
        {"/Prog/", ".\\Data", "/Prog/Data"},
        {"/Prog/", "../Other", "/Other"},
        {"/Prog/", "..\\Other\\", "/Other"},
        {"/Prog/", "/Data", "/Data"},
        {"/Prog/", "/Data/", "/Data"},
        {"/Prog/", "Data", "Data"},
        {"/Prog/", ".", "/Prog"},
        {"/Prog/", "..", "/"},
        {"/a/b/c/", "../../x", "/a/x"},
        {"/a/b/c/", "../../../../x", "/x"},  // the root has no parent
        {"/Prog/", "", ""},
    };
    for (const Case& c : cases) {
        SetBaseDir(c.base);
        EXPECT_EQ(MakeAbsolutePath(c.in), c.out) << c.base << " " << c.in;
    }
}

TEST_F(PathsTest, RelativeAndAbsoluteRoundTrip) {
    // The round trip covers a folder inside the base, a sibling branch, another root, and the base
    // itself, which becomes "." and back.
    SetBaseDir("/home/user/scopra/program/");
    for (const char* path : {"/home/user/scopra/program/Data", "/home/user/archive/2005",
                             "/mnt/data", "/home/user/scopra/program"}) {
        EXPECT_EQ(MakeAbsolutePath(MakeRelativePath(path)), path);
    }
}

TEST(ShellPathForm, ExpandsAndNormalises) {
    std::string current = fs::current_path().string();
    // A relative path is placed under the current directory, and "..", "." and doubled separators
    // are resolved; an empty path stays empty.
    EXPECT_EQ(ShellPathForm("a/../b/./c"), current + "/b/c");
    EXPECT_EQ(ShellPathForm("/x//y/../z"), "/x/z");
    EXPECT_EQ(ShellPathForm(""), "");
}

TEST(InitDirectories, ProgramFolderBecomesCurrentAndBase) {
    fs::path start = fs::current_path();
    // canonical resolves the temporary folder to the same form as the paths compared below, and
    // the process id keeps runs that overlap apart.
    fs::path root =
        fs::canonical(fs::temp_directory_path()) / ("scopra-paths-" + std::to_string(getpid()));
    fs::create_directories(root / "bin");
    const char* savedHome = std::getenv("XDG_CONFIG_HOME");
    const char* savedDirs = std::getenv("XDG_CONFIG_DIRS");
    // The values are copied before setenv, because setenv may overwrite the text that getenv's
    // pointer refers to.
    std::string savedHomeValue = savedHome ? savedHome : "";
    std::string savedDirsValue = savedDirs ? savedDirs : "";
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    // The relative first entry is skipped, so commonDataDir is expected to be the first absolute
    // entry, "/etc/common/".
    setenv("XDG_CONFIG_DIRS", "relative/ignored:/etc/common", 1);

    // The "bin/../bin" detour checks that programDir is normalised. The base and the current
    // directory both become that folder, with a trailing "/".
    InitDirectories((root / "bin" / ".." / "bin" / "Scopra").string());
    const Directories& dirs = ProgramDirectories();
    std::string bin = (root / "bin").string() + "/";
    EXPECT_EQ(dirs.startDir, start.string() + "/");
    EXPECT_EQ(dirs.programDir, bin);
    EXPECT_EQ(dirs.programName, "Scopra");
    EXPECT_EQ(dirs.moduleDir, bin);
    EXPECT_EQ(dirs.userDataDir, (root / "config").string() + "/");
    EXPECT_EQ(dirs.commonDataDir, "/etc/common/");
    EXPECT_EQ(BaseDir(), bin);
    EXPECT_EQ(fs::current_path().string() + "/", bin);

    // Returns to startDir, the directory that was current before InitDirectories changed it.
    RestoreStartDirectory();
    EXPECT_EQ(fs::current_path(), start);

    // Without a configuration home the user's folder is below the home folder.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
    // An overwrite flag of 0 keeps any HOME that is already set, so only the "/.config/" part of
    // userDataDir is checked.
    setenv("HOME", root.c_str(), 0);
    // "Scopra.bin" still gives the name "Scopra", so the extension is dropped; without
    // XDG_CONFIG_DIRS the common folder falls back to "/etc/xdg/".
    InitDirectories((root / "bin" / "Scopra.bin").string());
    EXPECT_EQ(ProgramDirectories().programName, "Scopra");
    EXPECT_EQ(ProgramDirectories().commonDataDir, "/etc/xdg/");
    EXPECT_NE(ProgramDirectories().userDataDir.find("/.config/"), std::string::npos);
    RestoreStartDirectory();

    // Only variables that existed are put back; ones that were absent stay unset after the
    // unsetenv calls above.
    if (savedHome)
        setenv("XDG_CONFIG_HOME", savedHomeValue.c_str(), 1);
    if (savedDirs)
        setenv("XDG_CONFIG_DIRS", savedDirsValue.c_str(), 1);
    fs::remove_all(root);
}

TEST(InitDirectories, BareProgramNameUsesTheRunningFile) {
    fs::path start = fs::current_path();
    // A bare name has no folder, so the running file from /proc/self/exe decides the folder and
    // name, not the argument.
    InitDirectories("util_tests");
    fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramDirectories().programDir, self.parent_path().string() + "/");
    EXPECT_EQ(ProgramDirectories().programName, self.stem().string());
    RestoreStartDirectory();
    EXPECT_EQ(fs::current_path(), start);
}

}  // namespace
}  // namespace scopra
