// Where the plug-in library that contains this code lies: its folder and base name, taken
// from the module path of the library itself (not of the host program), and so where its
// settings file lies.
#pragma once

#include <optional>
#include <string>

namespace scopra::plugin {

struct LibraryIdentity {
    std::string folder;    // full path with a trailing "/"; empty when unknown
    std::string baseName;  // file name without its extension
    // The file name of the library's settings: baseName + ".ini".
    std::string SettingsName() const;
    // The settings file the library reads: in a portable program folder the one beside it;
    // in an installed one the user's own file, else the system's defaults, else the one beside
    // it (util/settings_location.h). Nothing when none exists: the defaults apply.
    std::optional<std::string> SettingsFileToRead() const;
};

// Determines the identity of the module that holds `addressInModule` (any function or object
// of it) with dladdr; a relative module path is made absolute against the current folder.
LibraryIdentity IdentifyModule(const void* addressInModule);

// The identity of a library file at `path` (for tests and tools).
LibraryIdentity IdentityOfPath(const std::string& path);

}  // namespace scopra::plugin
