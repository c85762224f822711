// Portable and installed program folders: where the data start.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "frame/install_paths.h"

namespace scopra {
namespace {

TEST(InstallPaths, DataStartsBesideTheProgramUnlessAnInstalledOneHasNoArchive) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    struct Case {
        bool portable;
        bool hasData;
        std::string expected;
    };
    // Only an installed program (portable false) with no Data folder beside it starts in the given
    // documents folder, with a slash added. Portable programs and installed ones that have a Data
    // folder keep the relative ./Data.
    for (const Case& c : {Case{true, false, "./Data"}, Case{true, true, "./Data"},
                          Case{false, true, "./Data"}, Case{false, false, "/home/u/Documents/"}}) {
        // Cleared each round so that a folder made for the previous case does not leak into this
        // one.
        std::filesystem::remove_all(folder + "/Data");
        if (c.hasData) {
            std::filesystem::create_directory(folder + "/Data");
        }
        EXPECT_EQ(DefaultDataDirectory(folder, c.portable, "/home/u/Documents"), c.expected)
            << c.portable << c.hasData;
    }
}

}  // namespace
}  // namespace scopra
