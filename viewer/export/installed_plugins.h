// The plug-ins that come installed with the program: the files of its plug-in folder that can
// export, and the filters of the plug-in file dialog in their Linux forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scopra {

// The file names (without folder) of the export plug-ins in `folder`, sorted by name; empty
// when the folder does not exist.
std::vector<std::string> InstalledPlugins(const std::string& folder);

// The filters of the plug-in file dialog, in their order.
enum PluginFileFilter : int {
    kFilterLibraries = 0,  // *.so, *.dll, *.dcp
    kFilterPrograms = 1,   // executable files without extension, *.exe
    kFilterScripts = 2,    // *.sh, *.bat, *.cmd
    kFilterAllPlugins = 3,
    kFilterAllFiles = 4,
};
constexpr int kPluginFileFilterCount = 5;

// Whether a file named `fileName` is listed under `filter`; `executable` is its run bit.
bool MatchesPluginFilter(int filter, std::string_view fileName, bool executable);

}  // namespace scopra
