#include "frame/install_paths.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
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

bool Writable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

std::optional<std::string> PortableSettingsFile(std::string_view programDir,
                                                std::string_view fileName) {
    const std::string beside = WithSlash(programDir) + std::string(fileName);
    std::error_code error;
    const bool exists = std::filesystem::exists(beside, error);
    if (Writable(WithSlash(programDir)) && (!exists || Writable(beside))) {
        return beside;
    }
    return std::nullopt;
}

std::string DefaultDataDirectory(std::string_view programDir, bool portable,
                                 std::string_view documentsDir) {
    std::error_code error;
    if (portable || std::filesystem::is_directory(WithSlash(programDir) + "Data", error)) {
        return "./Data";
    }
    return WithSlash(documentsDir);
}

std::string UserConfigFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/.config/Scopra");
    }
    QDir().mkpath(folder);
    return WithSlash(folder.toStdString());
}

}  // namespace scopra
