// Where the suite's settings files lie, for a portable program folder and for an installed
// one. A portable folder (one this user may write, as build/program is) keeps every settings
// file beside the program, read and written there. An installed folder (read-only, replaced
// on every upgrade) is never written: each user's changes go to the user's configuration
// folder, and the system's defaults lie in kSystemSettingsFolder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

// The system-wide defaults of an installed program (conffiles of the package).
inline constexpr std::string_view kSystemSettingsFolder = "/etc/scopra/";

// The name of the suite's folder in the user's configuration folder.
inline constexpr std::string_view kUserSettingsFolderName = "Scopra";

// The settings file `fileName` beside the program in `programDir`, when that folder (and the
// file, if it exists) may be written by this user: the program folder is portable. Nothing
// for an installed, read-only program folder.
std::optional<std::string> PortableSettingsFile(std::string_view programDir,
                                                std::string_view fileName);

// The suite's folder in the user's configuration folder ("~/.config/Scopra/"), with a final
// "/"; empty when the user has none. It is not created.
std::string UserSettingsFolder();

struct SettingsFiles {
    std::vector<std::string> readOrder;  // the first of these that exists is read
    std::string writeTo;                 // where changes are saved
};

// Portable: the file beside the program, read and written there. Installed: the user's own
// file first, then the system's defaults, then the file beside the program; changes go to the
// user's file. `userFolder` and `systemFolder` end with "/"; an empty `userFolder` (a user
// without a home) leaves the user's file out and saves beside the program.
SettingsFiles SettingsFilesFor(std::string_view programDir, std::string_view fileName,
                               bool portable, std::string_view userFolder,
                               std::string_view systemFolder);

// The same for this user: portable as PortableSettingsFile decides, the user's folder of
// UserSettingsFolder and the system folder kSystemSettingsFolder.
SettingsFiles SettingsFilesFor(std::string_view programDir, std::string_view fileName);

// The first of `paths` that is a regular file this user may read; nothing when none is (the
// defaults apply).
std::optional<std::string> FirstReadableFile(const std::vector<std::string>& paths);

}  // namespace scopra
