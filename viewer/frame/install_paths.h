// Where the program keeps what it writes, for a portable program folder and for an installed
// (read-only) one. The portable folder keeps everything beside the program, as always; an
// installed program writes its settings file into the user's configuration folder, and when
// no sample archive lies beside it, the data directory starts as the user's documents. Which
// folder is portable is decided by PortableSettingsFile (util/settings_location.h), the rule
// the plug-ins and Setup follow as well.
#pragma once

#include <string>
#include <string_view>

#include "util/settings_location.h"

namespace scopra {

// The data directory a new settings file starts with: "./Data" for a portable program folder
// or when an installed one has a "Data" folder beside it; else `documentsDir`.
std::string DefaultDataDirectory(std::string_view programDir, bool portable,
                                 std::string_view documentsDir);

// The user's configuration folder for the program (created when missing), with a final "/".
std::string UserConfigFolder();

}  // namespace scopra
