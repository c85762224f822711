/*
 * Lists a folder's export plug-ins and decides which file names each filter of the plug-in file
 * dialog shows: InstalledPlugins scans one folder level, keeping files whose classification has
 * kCanExport, and MatchesPluginFilter sorts a name into library, program or script by its
 * UpperExtension.
 */
#include "export/installed_plugins.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <scopra/plugin_contract.h>
#include "export/plugin_classification.h"

namespace scopra {

std::vector<std::string> InstalledPlugins(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // An error opening or advancing the folder ends the loop, keeping the names found so far; a
    // missing folder gives none.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if ((ClassifyPluginFile(path.string()).flags & kCanExport) != 0)
            names.push_back(path.filename().string());
    }
    // Sorted by byte value, so "Zeta" comes before "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

bool MatchesPluginFilter(int filter, std::string_view fileName, bool executable) {
    const std::string extension = UpperExtension(fileName);
    const bool library = extension == ".SO" || extension == ".DLL" || extension == ".DCP";
    // A name without an extension counts as a program only with its run bit set.
    const bool program = extension == ".EXE" || (extension.empty() && executable);
    const bool script = extension == ".SH" || extension == ".BAT" || extension == ".CMD";
    switch (filter) {
        case kFilterLibraries:
            return library;
        case kFilterPrograms:
            return program;
        case kFilterScripts:
            return script;
        case kFilterAllPlugins:
            return library || program || script;
        // kFilterAllFiles and any unknown filter value list every file.
        default:
            return true;
    }
}

}  // namespace scopra
