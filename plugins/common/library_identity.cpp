/*
 * Works out where a plug-in library lies and which settings file it reads. IdentifyModule asks
 * dladdr for the path of the module holding an address and passes it to IdentityOfPath, which
 * splits the absolute, normalised path into folder and base name. An empty folder marks an unknown
 * identity, and then no settings file is looked for.
 */
#include "plugins/common/library_identity.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "util/settings_location.h"

namespace scopra::plugin {

std::string LibraryIdentity::SettingsName() const {
    return baseName + ".ini";
}

std::optional<std::string> LibraryIdentity::SettingsFileToRead() const {
    if (folder.empty())
        return std::nullopt;
    return FirstReadableFile(SettingsFilesFor(folder, SettingsName()).readOrder);
}

LibraryIdentity IdentityOfPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // If the path cannot be made absolute, it is used as given.
    fs::path full = fs::absolute(fs::path(path), error);
    if (error)
        full = fs::path(path);
    // Drops "." and ".." parts, so "/a/./b/../libx.so" gives the folder "/a/".
    full = full.lexically_normal();
    LibraryIdentity identity;
    std::string folder = full.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    identity.folder = folder;
    // stem removes only the last extension: "libx.so" gives "libx", but "libx.so.1" gives
    // "libx.so".
    identity.baseName = full.stem().string();
    return identity;
}

LibraryIdentity IdentifyModule(const void* addressInModule) {
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded module; the empty default identity then
    // means unknown.
    if (dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
        return {};
    return IdentityOfPath(info.dli_fname);
}

}  // namespace scopra::plugin
