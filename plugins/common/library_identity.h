// Where the plug-in library that contains this code lies: its folder and base name, taken
// from the module path of the library itself (not of the host program).
#pragma once

#include <string>

namespace scopra::plugin {

struct LibraryIdentity {
    std::string folder;    // full path with a trailing "/"; empty when unknown
    std::string baseName;  // file name without its extension
    // folder + baseName + ".ini"
    std::string SettingsPath() const;
};

// Determines the identity of the module that holds `addressInModule` (any function or object
// of it) with dladdr; a relative module path is made absolute against the current folder.
LibraryIdentity IdentifyModule(const void* addressInModule);

// The identity of a library file at `path` (for tests and tools).
LibraryIdentity IdentityOfPath(const std::string& path);

}  // namespace scopra::plugin
