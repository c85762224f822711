// Where settings files are read and written: beside a portable program, and for an installed
// one the user's file, then the system's defaults, then the file beside the program.
#include "util/settings_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "scratch_folder_test.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;

class SettingsLocationTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        for (const char* folder : {"program", "user", "system"})
            fs::create_directories(folder_ / folder);
    }
    std::string Folder(const char* name) const { return Path(name) + "/"; }
    void Write(const std::string& path) { std::ofstream(path) << "[DEFAULT]\n"; }
    SettingsFiles Installed() const {
        return SettingsFilesFor(Folder("program"), "Integral.ini", false, Folder("user"),
                                Folder("system"));
    }
};

TEST_F(SettingsLocationTest, OrderOfTheFilesReadAndTheFileWritten) {
    const std::string beside = Folder("program") + "Integral.ini";
    const std::string user = Folder("user") + "Integral.ini";
    const std::string system = Folder("system") + "Integral.ini";

    const SettingsFiles portable =
        SettingsFilesFor(Path("program"), "Integral.ini", true, Folder("user"), Folder("system"));
    EXPECT_EQ(portable.readOrder, std::vector<std::string>{beside});
    EXPECT_EQ(portable.writeTo, beside);

    const SettingsFiles installed = Installed();
    EXPECT_EQ(installed.readOrder, (std::vector<std::string>{user, system, beside}));
    EXPECT_EQ(installed.writeTo, user);

    // A user without a configuration folder: the system's defaults, saved beside the program
    // (which then fails, and says so).
    const SettingsFiles homeless =
        SettingsFilesFor(Path("program"), "Integral.ini", false, "", Folder("system"));
    EXPECT_EQ(homeless.readOrder, (std::vector<std::string>{system, beside}));
    EXPECT_EQ(homeless.writeTo, beside);
}

TEST_F(SettingsLocationTest, TheFirstReadableFileOfTheOrderIsRead) {
    const SettingsFiles files = Installed();
    const std::string& user = files.readOrder[0];
    const std::string& system = files.readOrder[1];
    const std::string& beside = files.readOrder[2];

    EXPECT_EQ(FirstReadableFile(files.readOrder), std::nullopt) << "none: the defaults";
    Write(beside);
    EXPECT_EQ(FirstReadableFile(files.readOrder), beside);
    Write(system);
    EXPECT_EQ(FirstReadableFile(files.readOrder), system) << "installed, without user file";
    fs::create_directory(user);
    EXPECT_EQ(FirstReadableFile(files.readOrder), system) << "a folder is no settings file";
    fs::remove(user);
    Write(user);
    EXPECT_EQ(FirstReadableFile(files.readOrder), user) << "installed, with user file";
}

TEST_F(SettingsLocationTest, AWritableProgramFolderIsPortable) {
    const std::string folder = Path("program");
    EXPECT_EQ(PortableSettingsFile(folder, "Scopra.ini"), folder + "/Scopra.ini");
    EXPECT_EQ(PortableSettingsFile(folder + "/", "Scopra.ini"), folder + "/Scopra.ini");
    EXPECT_EQ(PortableSettingsFile(folder + "/missing", "Scopra.ini"), std::nullopt);
    // The same rule for a plug-in's settings: a portable folder reads and writes beside it,
    // whatever the user's folder holds.
    Write(Folder("program") + "Excel.ini");
    const SettingsFiles files = SettingsFilesFor(folder, "Excel.ini");
    EXPECT_EQ(files.readOrder, std::vector<std::string>{folder + "/Excel.ini"});
    EXPECT_EQ(files.writeTo, folder + "/Excel.ini");
}

TEST_F(SettingsLocationTest, TheUsersFolderFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", Path("user").c_str(), 1);
    EXPECT_EQ(UserSettingsFolder(), Folder("user") + "Scopra/");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(UserSettingsFolder(), (fs::path(home) / ".config/Scopra/").string());
    }
    if (saved) {
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace scopra
