/*
 * Picks the starting data directory and the configuration folder, adding the final slash both rely
 * on.
 */
#include "frame/install_paths.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace scopra {
namespace {

std::string WithSlash(std::string_view dir) {
    std::string out(dir);
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    return out;
}

}  // namespace

std::string DefaultDataDirectory(std::string_view programDir, bool portable,
                                 std::string_view documentsDir) {
    std::error_code error;
    // The error_code form does not throw, so a folder that cannot be checked counts as absent.
    if (portable || std::filesystem::is_directory(WithSlash(programDir) + "Data", error)) {
        return "./Data";
    }
    return WithSlash(documentsDir);
}

std::string UserConfigFolder() {
    std::string folder = UserSettingsFolder();
    if (folder.empty()) {
        // The fallback lies under the home folder's .config; WithSlash leaves its slash single.
        folder = WithSlash(QDir::homePath().toStdString() + "/.config/") +
                 std::string(kUserSettingsFolderName) + "/";
    }
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder)));
    return folder;
}

}  // namespace scopra
