// The path of the running scopra-cli, for what lies beside it (version, dictionary, the
// drawing part).
#pragma once

#include <string>

namespace scopra::cli {

// The running program's file with links resolved (so the installed /usr/bin link leads to
// the program folder), or an empty text when the system does not tell.
std::string OwnProgramPath();

// The folder of OwnProgramPath() with a trailing separator, or an empty text.
std::string OwnProgramFolder();

}  // namespace scopra::cli
