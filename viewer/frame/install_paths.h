// Where the program keeps what it writes, for a portable program folder and for an installed
// (read-only) one. The portable folder keeps everything beside the program, as always; an
// installed program writes its settings file into the user's configuration folder, and when
// no sample archive lies beside it, the data directory starts as the user's documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scopra {

// The settings file beside the program, when the program folder (and the file, if it exists)
// may be written by this user; nothing for an installed, read-only program folder.
std::optional<std::string> PortableSettingsFile(std::string_view programDir,
                                                std::string_view fileName);

// The data directory a new settings file starts with: "./Data" for a portable program folder
// or when an installed one has a "Data" folder beside it; else `documentsDir`.
std::string DefaultDataDirectory(std::string_view programDir, bool portable,
                                 std::string_view documentsDir);

// The user's configuration folder for the program (created when missing), with a final "/".
std::string UserConfigFolder();

}  // namespace scopra
