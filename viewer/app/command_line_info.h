// `scopra --help` and `scopra --version`: answered before anything needs a display, so they
// work in a terminal without one (and in scripts that ask for the version). Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scopra {

enum class InfoRequest { kNone, kHelp, kVersion };

// What the program's first argument asks for: --help or -h, --version, or nothing (anything
// else the viewer opens as a file).
InfoRequest InfoRequestOf(std::string_view firstArgument);

// The text printed for `request`; `versionText` is the version as the program shows it
// ("V1.0.0.1").
std::string InfoText(InfoRequest request, std::string_view versionText);

// Prints the text this start asks for and returns the exit code (0, or 1 when the text could
// not be written); nothing for a normal start.
std::optional<int> AnswerCommandLineInfo(int argc, char* argv[]);

}  // namespace scopra
