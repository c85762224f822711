/*
 * Decides whether a settings file lives beside the program (portable) or in the user's and the
 * system's folders (installed), builds the list of candidate files in read order along with the
 * file to save to, and picks the first candidate that can be read. The two-argument
 * SettingsFilesFor makes the portable check on the live file system, while the five-argument form
 * takes every input as a parameter.
 */
#include "util/settings_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include "util/paths.h"

namespace scopra {
namespace {

std::string WithSlash(std::string_view dir) {
    std::string out(dir);
    if (out.empty() || out.back() != '/')
        out += '/';
    return out;
}

bool Writable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

std::optional<std::string> PortableSettingsFile(std::string_view programDir,
                                                std::string_view fileName) {
    const std::string folder = WithSlash(programDir);
    const std::string beside = folder + std::string(fileName);
    struct stat info {};
    const bool exists = ::stat(beside.c_str(), &info) == 0;
    // Write access is checked with access(), against the real user. An existing file that this
    // user cannot write makes the folder count as installed, even when the folder itself is
    // writable.
    if (Writable(folder) && (!exists || Writable(beside)))
        return beside;
    return std::nullopt;
}

std::string UserSettingsFolder() {
    const std::string home = UserConfigHome();
    return home.empty() ? std::string() : home + std::string(kUserSettingsFolderName) + "/";
}

SettingsFiles SettingsFilesFor(std::string_view programDir, std::string_view fileName,
                               bool portable, std::string_view userFolder,
                               std::string_view systemFolder) {
    const std::string name(fileName);
    const std::string beside = WithSlash(programDir) + name;
    SettingsFiles files;
    if (portable) {
        files.readOrder = {beside};
        files.writeTo = beside;
        return files;
    }
    // For example, with programDir "/usr/lib/scopra", file "viewer.ini" and userFolder "U/", the
    // read order is "U/viewer.ini", "/etc/scopra/viewer.ini", "/usr/lib/scopra/viewer.ini", and
    // changes go to "U/viewer.ini".
    files.writeTo = userFolder.empty() ? beside : WithSlash(userFolder) + name;
    if (!userFolder.empty())
        files.readOrder.push_back(files.writeTo);
    files.readOrder.push_back(WithSlash(systemFolder) + name);
    files.readOrder.push_back(beside);
    return files;
}

SettingsFiles SettingsFilesFor(std::string_view programDir, std::string_view fileName) {
    const bool portable = PortableSettingsFile(programDir, fileName).has_value();
    // The user's folder is looked up only for an installed program. The portable overload ignores
    // it anyway.
    return SettingsFilesFor(programDir, fileName, portable,
                            portable ? std::string() : UserSettingsFolder(), kSystemSettingsFolder);
}

std::optional<std::string> FirstReadableFile(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        // stat follows links, so a link to a regular file counts, while folders, pipes and devices
        // are skipped.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(path.c_str(), R_OK) == 0)
            return path;
    }
    return std::nullopt;
}

}  // namespace scopra
